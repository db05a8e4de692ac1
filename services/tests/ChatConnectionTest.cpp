// The chat login and the connection monitor, against the chat library's stand-in with its calls
// scripted: the login's refusals, the roads into the connect step, and, on timer ticks given by
// hand, the retries, the heartbeat, the network checks and the ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/base/Base64.h"
#include "host/device/Reachability.h"
#include "platform/android/Bridge.h"
#include "services/Runtime/Chat/ChatClient.h"
#include "services/Runtime/Chat/Core/ConnectionMgr.h"
#include "services/Runtime/Chat/Core/HeartBeat.h"
#include "services/Runtime/Chat/Core/Id.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/SDKAppInfo.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/tests/ChatFixture.h"

namespace {

using namespace Vyn::Chat;
using Platform::Android::Bridge;
using Platform::Android::Invocation;
using Platform::Android::kVynChatClass;
using Platform::Android::Value;
using Type = ConnectionMgr::ReconnectType;

constexpr const char* kToken = "secret-character-token";

class ChatConnectionTest : public Vyn::Testing::ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        Vyn::SDKAppInfo::Use({"g1", "1.0"});
        Vyn::V3SDKManager::Instance()->CharacterInfo().CharacterId = "c1";
        Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set(kToken);
        UseChatEndpoint("7666");
        // The library is offline until a test says otherwise, and its login only records.
        Bridge::Script(kVynChatClass, "isOnline", [this](const Invocation&) -> Value { return online; });
        Bridge::Script(kVynChatClass, "login", [this](const Invocation& call) -> Value {
            calls.push_back("login " + call.Arg<std::string>(2) + " " + call.Arg<std::string>(4) + ":" +
                            std::to_string(call.Arg<std::int32_t>(5)));
            return {};
        });
        connection = ConnectionMgr::Instance();
        beat = HeartBeat::Instance();
        timers = Vyn::Utils::TimerManager::Instance();
        Host::Reachability::Set(Host::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        Host::Reachability::Set(Host::NetworkReachability::ReachableViaLocalAreaNetwork);
        ChatFixture::TearDown();
    }

    // The name service's chat endpoint with this "https_port".
    static void UseChatEndpoint(const std::string& port) {
        nlohmann::json entry = nlohmann::json::object();
        for (const std::string suffix : {"", "2", "3"})
            for (const auto& [key, value] : {std::pair<std::string, std::string>{"host", "127.0.0.1"},
                                             {"https_port", port},
                                             {"port", port},
                                             {"path", ""},
                                             {"schema", "https"}})
                entry[key + suffix] = value;
        const nlohmann::json locate = {{"ttl", 1800}, {"servers", {{"cproxy", entry}}}};
        ASSERT_TRUE(Vyn::Names::SharedInstance().ParsingInitCallback(locate.dump()));
    }
    std::unique_ptr<ChatClient> MakeClient(bool autoReconnect, int heartbeat = 10) {
        return std::make_unique<ChatClient>(std::make_shared<Vyn::Testing::RecordingHandler>(calls), "", false,
                                            autoReconnect, heartbeat, 0);
    }
    // The proxy's answer to a server login.
    void LoginAnswer(const std::string& jid = "u1@chat.example/r") {
        manager->OnReceiveStanza(Stanza("login", "l", nlohmann::ordered_json{{"jid", jid}}));
        Pump(2);
    }
    // Logs in to online, the calls taken.
    void LogIn(ChatClient& client) {
        client.Login(5);
        Pump();
        LoginAnswer();
        ASSERT_EQ(Take(), (std::vector<std::string>{"login c1 127.0.0.1:7666", "OnLogin true "}));
        ASSERT_TRUE(connection->IsOnline);
    }
    int Logins() const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("login ", 0) == 0; }));
    }
    bool Armed(const char* id) const { return timers->HasTimer(id); }

    bool online = false;
    ConnectionMgr* connection = nullptr;
    HeartBeat* beat = nullptr;
    std::shared_ptr<Vyn::Utils::TimerManager> timers;
};

TEST_F(ChatConnectionTest, TheLoginIsRefusedByTheFirstMissingInputInOrder) {
    auto client = MakeClient(false);
    struct Case {
        std::string name;
        std::function<void()> spoil;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no password", [] { Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set(""); }, "password error"},
        {"no character", [] { Vyn::V3SDKManager::Instance()->CharacterInfo().CharacterId = ""; }, "characterId error"},
        {"no game id",
         [] {
             Vyn::SDKAppInfo::Use({"", "1.0"});
         },
         "gameid error"},
        {"port no number", [] { UseChatEndpoint("76x"); }, "serverurl error"},
        {"port beyond 32 bits", [] { UseChatEndpoint("4294967296"); }, "serverurl error"},
        {"chat closed", [] { Vyn::V3SDKManager::Instance()->ServiceStatus().ChatServiceOpened = false; },
         "sdk chat service isn't opened"},
    };
    // Each case spoils one more input, so each refusal must come before the ones above it.
    for (const auto& c : cases) {
        c.spoil();
        client->Login(5);
        Pump();
        EXPECT_EQ(Take(), (std::vector<std::string>{"OnLogin false " + c.reason})) << c.name;
    }
    client->ReConnect();
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnReLogin false sdk chat service isn't opened"}));
}

TEST_F(ChatConnectionTest, TheRoadsIntoTheConnectStep) {
    auto client = MakeClient(false);
    LogIn(*client);
    EXPECT_EQ(manager->_currentLoginJid, "u1@chat.example/r");
    EXPECT_EQ(manager->_userName, "u1");

    // The same character while online: success at once, the session list kept.
    online = true;
    manager->sessionListUser = "kept";
    client->Login(5);
    Pump(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnLogin true "}));
    EXPECT_EQ(manager->sessionListUser, "kept");
    // Connecting again while online is a re-login; while offline a server login, reported as a login.
    client->ReConnect();
    Pump(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnReLogin true "}));
    online = false;
    client->ReConnect();
    Pump();
    LoginAnswer();
    EXPECT_EQ(Take(), (std::vector<std::string>{"login c1 127.0.0.1:7666", "OnLogin true "}));

    // Another character logs in at the server and reads its own session list.
    Vyn::V3SDKManager::Instance()->CharacterInfo().CharacterId = "c2";
    client->Login(5);
    Pump();
    LoginAnswer("u2@chat.example");
    EXPECT_EQ(Take(), (std::vector<std::string>{"login c2 127.0.0.1:7666", "OnLogin true "}));
    EXPECT_EQ(manager->sessionListUser, "u2");

    // Every login empties the reply table.
    manager->RegisterStanzaCallback("late", WsChatMessageType::ChatAck,
                                    [this](const std::string&) { calls.push_back("late reply"); });
    client->Login(5);
    EXPECT_FALSE(manager->HasStanzaCallback("late"));
    manager->OnReceiveStanza(Stanza("chat_ack", "late"));
    Pump();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late reply"), 0);
}

TEST_F(ChatConnectionTest, AMessageTheLostConnectionNeverAcknowledgedAnswersAsFailedAtTheNextLogin) {
    auto client = MakeClient(false);
    LogIn(*client);
    const auto text = ChatClient::CreateTextPayloadValue("hi", std::nullopt);
    const std::string acknowledged = client->SendMessage("a@chat", MsgType::PeerToPeer, text);
    const std::string lost = client->SendMessage("a@chat", MsgType::PeerToPeer, text);
    Pump(2);
    Take();  // the session list's updates
    manager->OnReceiveStanza(Stanza("chat_ack", acknowledged));
    Pump(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnSendMessageComplete"}));

    // The connection went; the new one never brings the other's acknowledgement.
    online = false;
    client->ReConnect();
    Pump();
    LoginAnswer();
    auto got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"OnLogin true ",
                                             "OnSendMessageFailed false the connection was lost before the server "
                                             "acknowledged it",
                                             "login c1 127.0.0.1:7666"}));
    // Answered once: a late acknowledgement, or another login, tells nothing more.
    manager->OnReceiveStanza(Stanza("chat_ack", lost));
    client->ReConnect();
    Pump();
    LoginAnswer();
    EXPECT_EQ(Take(), (std::vector<std::string>{"login c1 127.0.0.1:7666", "OnLogin true "}));
}

TEST_F(ChatConnectionTest, AFailingConnectStepOrARefusedLoginIsAFailedLogin) {
    auto client = MakeClient(false);
    Bridge::Throw(kVynChatClass, "login", "java.io.IOException", "no route");
    client->Login(5);
    Pump(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnLogin false 连接至聊天服失败!!!"}));
    EXPECT_TRUE(logs().Contains("WsChatManager Connect Error:"));
    client->ReConnect();
    Pump(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnReLogin false 重新连接至聊天服失败!!!"}));

    // A login result without success or without a jid: the app hears of it.
    Bridge::Unscript(kVynChatClass, "login");
    for (const std::string& answer :
         {Stanza("login", "l", nlohmann::ordered_json{{"jid", "u1@x"}}, false, 1, std::string("refused")),
          Stanza("login", "l", nlohmann::ordered_json{{"jid", "  "}})}) {
        manager->OnReceiveStanza(answer);
        Pump(2);
        EXPECT_EQ(Take(), (std::vector<std::string>{"OnLogin false 连接至聊天服失败!!!"}));
    }
    EXPECT_FALSE(connection->IsOnline);
    EXPECT_EQ(connection->TaskType, Type::Login);

    // The password is in no log line and no recorded library call.
    for (const auto& line : logs().Messages()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
    for (const auto& call : Platform::Android::VynChat::Calls()) EXPECT_EQ(call.find(kToken), std::string::npos);
}

TEST_F(ChatConnectionTest, AFailedFirstLoginRetriesThreeTimesFiveSecondsApartOtherKindsForEver) {
    auto client = MakeClient(true);
    Bridge::Throw(kVynChatClass, "login", "java.io.IOException", "down");
    client->Login(5);
    Pump(2);
    EXPECT_EQ(Bridge::CallCount(kVynChatClass, "login"), 1);
    Tick(4);
    EXPECT_EQ(Bridge::CallCount(kVynChatClass, "login"), 1) << "not before 5 s";
    Tick(1);
    EXPECT_EQ(Bridge::CallCount(kVynChatClass, "login"), 2);
    Tick(40);
    EXPECT_EQ(Bridge::CallCount(kVynChatClass, "login"), 4);
    EXPECT_FALSE(Armed(ConnectionMgr::_reconnectTimerId));

    // A lost connection retries without a limit.
    connection->OnLoginFail(Type::HeartBeat);
    Tick(25);
    EXPECT_EQ(Bridge::CallCount(kVynChatClass, "login"), 9);
    // A reconnect asked for while one is under way is dropped.
    connection->isReconnecting = false;
    connection->Reconnect(Type::NetCheck);
    connection->Reconnect(Type::NetCheck);
    Pump(2);
    EXPECT_EQ(Bridge::CallCount(kVynChatClass, "login"), 10);
    EXPECT_TRUE(logs().Contains("ConnectionMgr Reconnect type=NetCheck isReconnecting=True"));
}

TEST_F(ChatConnectionTest, TheHeartbeatKeepsOnePingOutAndFailsOnlyAfterAnIntervalOfSilence) {
    auto client = MakeClient(false, 2);
    LogIn(*client);
    Tick(2);
    ASSERT_EQ(SentOfType("ping").size(), 1u);
    const std::string id = SentOfType("ping")[0].value("msg_id", "");
    EXPECT_EQ(beat->HeartBeatFiredIdList, (std::vector<std::string>{id}));
    // Something came in just now: no second ping, no failure.
    manager->OnReceiveStanza(Stanza("chat_ack", "x"));
    Tick(2);
    EXPECT_EQ(SentOfType("ping").size(), 1u);
    EXPECT_TRUE(calls.empty());
    // The answer clears it; the next tick pings again.
    manager->OnReceiveStanza(Stanza("ping", id));
    Tick(2);
    ASSERT_EQ(SentOfType("ping").size(), 2u);
    // Silence beyond one interval: the app hears of the loss before the new login.
    beat->mReceiveStanzaUtcTime -= 2500;
    Tick(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisconnect", "login c1 127.0.0.1:7666"}));
    EXPECT_FALSE(connection->IsOnline);
    LoginAnswer();
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnLogin true "}));
}

TEST_F(ChatConnectionTest, BackgroundPausesTheHeartbeatAndOnlyALoggedInClientResumesIt) {
    auto client = MakeClient(false, 3);
    auto* hub = Vyn::V3SDKManager::Instance();
    using Event = Vyn::V3SDKManager::V3EventType;
    // Never logged in: the foreground starts nothing.
    hub->FireEvent(Event::OnApplicationEnterForeground);
    Pump();
    EXPECT_FALSE(Armed(HeartBeat::mHeartBeatTimerId));

    LogIn(*client);
    EXPECT_TRUE(Armed(HeartBeat::mHeartBeatTimerId));
    beat->AddHeartBeatFiredId("p1");
    hub->FireEvent(Event::OnApplicationEnterBackground);
    Pump();
    EXPECT_FALSE(Armed(HeartBeat::mHeartBeatTimerId));
    EXPECT_TRUE(beat->HeartBeatFiredIdList.empty());
    hub->FireEvent(Event::OnApplicationEnterForeground);
    Pump();
    EXPECT_TRUE(Armed(HeartBeat::mHeartBeatTimerId));

    // Quitting stops the heartbeat and the network check, and the foreground leaves them so.
    client->QuitChat();
    hub->FireEvent(Event::OnApplicationEnterForeground);
    Pump();
    EXPECT_FALSE(Armed(HeartBeat::mHeartBeatTimerId));
    EXPECT_FALSE(Armed(ConnectionMgr::_netCheckTimerId));
    Host::Reachability::Set(Host::NetworkReachability::ReachableViaCarrierDataNetwork);
    Tick(20);
    EXPECT_EQ(Logins(), 0);

    // An interval of 0 or less arms no heartbeat.
    auto silent = MakeClient(false, 0);
    LogIn(*silent);
    EXPECT_FALSE(Armed(HeartBeat::mHeartBeatTimerId));
}

TEST_F(ChatConnectionTest, TheNetCheckReconnectsOnAChangeAndDoubleChecksALoss) {
    auto client = MakeClient(false, 100);
    LogIn(*client);
    Host::Reachability::Set(Host::NetworkReachability::ReachableViaCarrierDataNetwork);
    Tick(15);
    EXPECT_EQ(Take(), (std::vector<std::string>{"login c1 127.0.0.1:7666"}));
    LoginAnswer();
    Take();

    // A loss: one ping, then five seconds of double checks before a reconnect.
    Host::Reachability::Set(Host::NetworkReachability::NotReachable);
    Tick(15);
    EXPECT_EQ(SentOfType("ping").size(), 1u);
    EXPECT_TRUE(Armed(ConnectionMgr::_netDoubleCheckTimerId));
    Tick(4);
    EXPECT_EQ(Logins(), 0);
    Tick(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"login c1 127.0.0.1:7666"}));
    EXPECT_FALSE(Armed(ConnectionMgr::_netDoubleCheckTimerId));
    LoginAnswer();
    Take();

    // An answered ping ends the double check and keeps the connection.
    Host::Reachability::Set(Host::NetworkReachability::ReachableViaLocalAreaNetwork);
    Tick(15);
    LoginAnswer();
    Host::Reachability::Set(Host::NetworkReachability::NotReachable);
    Take();
    Tick(15);
    const auto pings = SentOfType("ping");
    ASSERT_FALSE(pings.empty());
    manager->OnReceiveStanza(Stanza("ping", pings.back().value("msg_id", "")));
    Tick(6);
    EXPECT_EQ(Logins(), 0);
    EXPECT_FALSE(Armed(ConnectionMgr::_netDoubleCheckTimerId));
    EXPECT_TRUE(connection->IsOnline);
}

TEST_F(ChatConnectionTest, FullChatUserIdsAndReferredCharacterIds) {
    auto settings = *Vyn::Utils::VynSettings::Current();
    settings.chatUserDomain = "users.chat.example";
    Vyn::Utils::VynSettings::Use(settings);
    EXPECT_EQ(WsChatManager::CreatFullChatUserId("g1:1.0", "c7"), "gateway2|g1:1.0|c7@users.chat.example");
    const auto referred = [](std::optional<std::string> meta) {
        ChatMessage message;
        message.payload = Payload{};
        message.payload->meta = std::move(meta);
        return std::optional<ChatMessage>(message);
    };
    EXPECT_EQ(WsChatManager::GetCharacterId(referred(R"({"playerID":"p9"})")), "p9");
    for (const auto& meta : std::vector<std::optional<std::string>>{std::nullopt, "", "  ", "[1]", "not json",
                                                                    R"({"other":1})", R"({"playerID":5})"})
        EXPECT_EQ(WsChatManager::GetCharacterId(referred(meta)), "") << meta.value_or("null");
    EXPECT_EQ(WsChatManager::GetCharacterId(std::nullopt), "");
}

TEST_F(ChatConnectionTest, IdsAreShortGuidsGuidsOrNumbersBehindThePrefix) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string id = Id::GenerateShortGuid();
        ASSERT_EQ(id.size(), 22u);
        ASSERT_NE(id.back(), '=');
        seen.insert(id);
        // The version nibble of the GUID's third field comes eighth in the mixed-endian order.
        const auto bytes = Host::Base64::Decode(id + "==");
        ASSERT_TRUE(bytes && bytes->size() == 16u) << id;
        EXPECT_EQ((*bytes)[7] >> 4, 4) << id;
    }
    EXPECT_EQ(seen.size(), 200u);
    Id::Type = IdType::Numeric;
    Id::Reset();
    EXPECT_EQ(Id::GetNextId(), "MX_1");
    EXPECT_EQ(Id::GetNextId(), "MX_2");
    Id::Reset();
    EXPECT_EQ(Id::GetNextId(), "MX_1");
    Id::Type = IdType::Guid;
    EXPECT_EQ(Id::GetNextId().size(), 36u);
    Id::Type = IdType::ShortGuid;
    EXPECT_EQ(Id::GetNextId().size(), 22u);
}

}  // namespace
