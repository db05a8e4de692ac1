// Chat end to end: a character logged in on the loopback services logs in to the loopback chat
// proxy through the chat library's stand-in (wss, the test authority as extra trust), its pings are
// answered, unanswered pings end in a disconnection and a new login, a pushed mail notification
// fires the mail refresh, and refused or untrusted connections and oversized frames fail as they
// should.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/device/PlatformKind.h"
#include "platform/android/VynChat.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Chat/ChatClient.h"
#include "services/Runtime/Chat/EditorWebSocket.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/ChatRecordingHandler.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Platform::Android::VynChat;
using Vyn::V3SDKManager;
using Vyn::Chat::ChatClient;

constexpr const char* kLoginFailed = "OnLogin false 连接至聊天服失败!!!";
constexpr const char* kSessionListInit = "OnSessionListInit true 初始化成功";

class ChatEndToEndTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        Vyn::SDKAppInfo::Use({"g1", "1.0"});
        ASSERT_TRUE(StartNames().first);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-token"});
        V3SDKManager::Instance()->AuthResultInfo().jwt = "account-token";
        std::optional<Vyn::SDKAuth::AuthV3CallbackCode> entered;
        Vyn::SDKCharacterInfo info;
        info.CharacterId = "c1";
        Vyn::SDKAuth::SetCharacterInfo(
            info, [&](Vyn::SDKAuth::AuthV3CallbackCode code, const std::string&, const Host::Any&) { entered = code; });
        ASSERT_TRUE(PumpUntil([&] { return entered.has_value(); }));
        ASSERT_EQ(*entered, Vyn::SDKAuth::AuthV3CallbackCode::AUTH_SET_CHARACTER_SUCCESS);
        ASSERT_EQ(Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get(), "char-token");
        VynChat::Configure([this](auto& s) { s.extraCaFile = set_->ChatCaFile(); });
    }
    void TearDown() override {
        client.reset();
        Vyn::Chat::GlobalValues::SetExternalChatHandler(nullptr);
        RequestsFixture::TearDown();
    }

    void MakeClient(int heartbeat) {
        client = std::make_unique<ChatClient>(std::make_shared<Vyn::Testing::RecordingHandler>(calls), "", false, false,
                                              heartbeat, 0);
    }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    bool LoginAnswered() {
        return PumpUntil([&] { return Count("OnLogin true ") + Count(kLoginFailed) > 0; });
    }
    Host::Testing::Services::ChatProxy& Proxy() { return set_->Chat(); }

    std::unique_ptr<ChatClient> client;
    std::vector<std::string> calls;
};

TEST_F(ChatEndToEndTest, ALoggedInCharacterChatsPingsReconnectsAndHearsOfMail) {
    MakeClient(1);
    client->Login(5);
    ASSERT_TRUE(LoginAnswered());
    // The proxy's empty private-session list ends the session list's start.
    ASSERT_TRUE(PumpUntil([&] { return Count(kSessionListInit) == 1; }));
    ASSERT_EQ(calls, (std::vector<std::string>{"OnLogin true ", kSessionListInit}));
    const auto connections = Proxy().Connections();
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].Header("Authorization"), "Bearer char-token");
    EXPECT_NE(connections[0].target.find("client_id=g1%3A1.0&protocl=json&character_id=c1"), std::string::npos)
        << connections[0].target;
    EXPECT_TRUE(client->IsOnline());

    // Pings go out and are answered: no disconnection.
    const auto pings = [&] {
        int n = 0;
        for (const auto& text : Proxy().Received())
            n += nlohmann::json::parse(text, nullptr, false).value("type", "") == "ping";
        return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return pings() >= 3; }));
    EXPECT_EQ(Count("OnDisconnect"), 0);

    // A mail notification pushed over chat refreshes the mail.
    int refreshed = 0;
    V3SDKManager::Instance()->RegisterEvent(
        V3SDKManager::V3EventType::RefreshMail, [&](const V3SDKManager::EventArgs&) { ++refreshed; }, this);
    Proxy().PushNotify(R"({"payloadTypeInEnum":5,"mailAnnouncePayloadValue":{"message_type":"NewMailToUser"}})");
    EXPECT_TRUE(PumpUntil([&] { return refreshed == 1; }));
    V3SDKManager::Instance()->UnregisterEvent(static_cast<const void*>(this));

    // Unanswered pings: the app hears of the loss, then of a new login on a new connection.
    Proxy().SetAnswerPings(false);
    ASSERT_TRUE(PumpUntil([&] { return Count("OnLogin true ") == 2; }));
    const auto lost = std::find(calls.begin(), calls.end(), "OnDisconnect");
    ASSERT_NE(lost, calls.end());
    EXPECT_LT(lost - calls.begin(), std::find(calls.begin() + 1, calls.end(), "OnLogin true ") - calls.begin());
    EXPECT_GE(Proxy().Connections().size(), 2u);
    for (const auto& line : logs().Messages()) EXPECT_EQ(line.find("char-token"), std::string::npos) << line;
}

TEST_F(ChatEndToEndTest, RefusedOrUntrustedConnectionsFailTheLogin) {
    MakeClient(30);
    // A token the proxy does not know: the upgrade is refused.
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("not-a-character-token");
    client->Login(5);
    ASSERT_TRUE(LoginAnswered());
    EXPECT_EQ(calls, (std::vector<std::string>{kLoginFailed}));

    // The proxy refuses every upgrade.
    calls.clear();
    Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Set("char-token");
    Proxy().SetRefuseHandshakes(true);
    client->Login(5);
    ASSERT_TRUE(LoginAnswered());
    EXPECT_EQ(calls, (std::vector<std::string>{kLoginFailed}));

    // Without the test authority the proxy's certificate is not trusted.
    calls.clear();
    Proxy().SetRefuseHandshakes(false);
    VynChat::Configure([](auto& s) { s.extraCaFile.clear(); });
    client->Login(5);
    ASSERT_TRUE(LoginAnswered());
    EXPECT_EQ(calls, (std::vector<std::string>{kLoginFailed}));
    EXPECT_FALSE(client->IsOnline());
}

TEST_F(ChatEndToEndTest, AFrameOverTheCapClosesWith1009) {
    MakeClient(30);
    client->Login(5);
    ASSERT_TRUE(LoginAnswered());
    Proxy().PushNotify(std::string((1u << 20) + 16, 'x'));
    EXPECT_TRUE(Proxy().WaitFor([](const auto& connections) {
        return !connections.empty() && connections.back().closeReceived &&
               connections.back().closeReceived->first == 1009;
    }));
}

// Off Android the engine drives its own WebSocket transport to the same proxy.
class ChatEditorTransportTest : public ChatEndToEndTest {
protected:
    void SetUp() override {
        ChatEndToEndTest::SetUp();
        Host::Platform::SetKind(Host::PlatformKind::LinuxDesktop);
        std::string error;
        const std::string file = TempDir() + "/chat-services.json";
        std::ofstream(file) << nlohmann::json{{"ca_file", set_->ChatCaFile()}}.dump();
        auto services = Vyn::ServicesFile::Load(file, error);
        ASSERT_TRUE(services) << error;
        Vyn::ServicesFile::Use(std::move(*services));
    }
    std::size_t Opened() { return Proxy().Connections().size(); }
};

TEST_F(ChatEditorTransportTest, TheTransportLogsInOnceAndSendsTheRequests) {
    MakeClient(30);
    client->Login(5);
    ASSERT_TRUE(LoginAnswered());
    ASSERT_TRUE(PumpUntil([&] { return Count(kSessionListInit) == 1; }));
    // The open ran the login success, once; the proxy's login stanza after it only names it.
    EXPECT_EQ(calls, (std::vector<std::string>{"OnLogin true ", kSessionListInit}));
    ASSERT_EQ(Opened(), 1u);
    const auto connection = Proxy().Connections()[0];
    EXPECT_EQ(connection.Header("Authorization"), "Bearer char-token");
    EXPECT_NE(connection.target.find("client_id=g1%3A1.0&protocl=json&character_id=c1"), std::string::npos)
        << connection.target;
    EXPECT_TRUE(logs().Contains("VynWebSocketCore url:wss://127.0.0.1:"));
    EXPECT_TRUE(client->IsOnline());
    EXPECT_TRUE(VynChat::Calls().empty()) << "the Android library is not used";

    // Requests go out as text frames and their answers come back.
    calls.clear();
    client->GetStrangerSwitch();
    ASSERT_TRUE(PumpUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"OnGetStrangerSwitchCallBack on true "}));

    // A binary frame reaches nobody.
    calls.clear();
    logs().Clear();
    Proxy().PushBinary("\x01\x02");
    Proxy().PushNotify(R"({"payloadTypeInEnum":0})");
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("WsChatManager OnReceiveNotify"); }));
    EXPECT_TRUE(logs().Contains("VynWebSocketCore OnMessageReceived IsBinary."));

    // The same character while open: success at once, no new socket; another character: a new one.
    client->Login(5);
    ASSERT_TRUE(PumpUntil([&] { return Count("OnLogin true ") == 1; }));
    EXPECT_EQ(Opened(), 1u);
    V3SDKManager::Instance()->CharacterInfo().CharacterId = "c2";
    client->Login(5);
    ASSERT_TRUE(PumpUntil([&] { return Count("OnLogin true ") == 2 && Opened() == 2; }));
    EXPECT_NE(Proxy().Connections()[1].target.find("character_id=c2"), std::string::npos);
    EXPECT_EQ(Count(kLoginFailed) + Count("OnReLogin false 重新连接至聊天服失败!!!"), 0)
        << "the released socket's close reaches nobody";

    // A dropped connection is a failed login of the last type.
    Proxy().DropConnections();
    ASSERT_TRUE(PumpUntil([&] { return Count("OnReLogin false 重新连接至聊天服失败!!!") >= 1; }));
    EXPECT_TRUE(logs().Contains("ReleaseWebSocket...if"));
    for (const auto& line : logs().Messages()) EXPECT_EQ(line.find("char-token"), std::string::npos) << line;
}

// A proxy that takes the bearer token as the login and tells none: the open is the login, and a
// reconnect after lost pings comes online again, every time.
TEST_F(ChatEditorTransportTest, TheOpenIsTheLoginAndEveryReconnectComesOnline) {
    Proxy().SetTellLogin(false);
    MakeClient(1);
    client->Login(5);
    ASSERT_TRUE(LoginAnswered());
    ASSERT_TRUE(PumpUntil([&] { return Count(kSessionListInit) == 1; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"OnLogin true ", kSessionListInit}));
    EXPECT_TRUE(client->IsOnline());

    Proxy().SetAnswerPings(false);
    ASSERT_TRUE(PumpUntil([&] { return Count("OnLogin true ") == 3; })) << "a later reconnect was dropped";
    EXPECT_GE(Count("OnDisconnect"), 2);
    EXPECT_GE(Opened(), 3u);
    EXPECT_EQ(Count(kLoginFailed), 0);
}

// The transport on its own, with a listener that writes its calls down.
class EditorWebSocketTest : public ChatEditorTransportTest {
protected:
    using Type = Vyn::Chat::ConnectionMgr::ReconnectType;
    struct Listener : Vyn::Chat::EditorWebSocket::IChatCoreListener {
        std::vector<std::string> got;
        void OnLoginSuccess(bool autoReconnect, Type type) override { Add("success", autoReconnect, type); }
        void OnLoginFail(bool autoReconnect, Type type) override { Add("fail", autoReconnect, type); }
        void onMessageReceived(const std::string& message) override {
            got.push_back("message " + nlohmann::json::parse(message).value("type", ""));
        }
        void Add(const std::string& what, bool autoReconnect, Type type) {
            got.push_back(what + (autoReconnect ? " auto " : " ") + std::to_string(static_cast<int>(type)));
        }
    };

    void SetUp() override {
        ChatEditorTransportTest::SetUp();
        transport = Vyn::Chat::EditorWebSocket::Instance();
        ASSERT_NE(transport, nullptr);
        transport->Init(listener);
    }
    void Login(const std::string& host) { transport->Login("ignored", "c1", "char-token", host, Proxy().Port(), 5); }

    Vyn::Chat::EditorWebSocket* transport = nullptr;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(EditorWebSocketTest, SocketsThatCannotBeMadeOrAreNotOpenFailTheLogin) {
    // A host that is no plain name never reaches a URL.
    for (const std::string host : {"evil.example/x?", "a&b", ""}) {
        listener->got.clear();
        Login(host);
        ASSERT_TRUE(PumpUntil([&] { return !listener->got.empty(); })) << host;
        EXPECT_EQ(listener->got, (std::vector<std::string>{"fail 1"})) << host;
    }
    EXPECT_TRUE(logs().Contains("VynWebSocketCore Connect Error:"));
    EXPECT_EQ(Opened(), 0u);

    // A send while connecting is dropped and reported; the refused upgrade is reported too.
    listener->got.clear();
    Proxy().SetRefuseHandshakes(true);
    Login("127.0.0.1");
    transport->SendMessage(std::string(R"({"type":"ping"})"));
    ASSERT_TRUE(PumpUntil([&] { return listener->got.size() >= 2; }));
    EXPECT_EQ(listener->got, (std::vector<std::string>{"fail auto 1", "fail auto 1"}));
    EXPECT_FALSE(transport->IsOnline());

    // Open: a login success of the connect step's type, and the login stanza reaches the listener;
    // a send goes out as one text frame.
    listener->got.clear();
    Proxy().SetRefuseHandshakes(false);
    Login("127.0.0.1");
    ASSERT_TRUE(PumpUntil([&] { return listener->got.size() == 2; }));
    EXPECT_EQ(std::count(listener->got.begin(), listener->got.end(), "success 1"), 1);
    EXPECT_EQ(std::count(listener->got.begin(), listener->got.end(), "message login"), 1);
    transport->SendMessage(std::string(R"({"type":"ping","msg_id":"p1"})"));
    ASSERT_TRUE(PumpUntil([&] { return listener->got.size() == 3; }));
    EXPECT_EQ(listener->got.back(), "message ping");
    transport->Disconnect();
    EXPECT_FALSE(transport->IsOnline());
}

TEST(ChatEndpointUrl, ValuesArePercentEncodedAndOnlyPlainHostsPass) {
    EXPECT_EQ(VynChat::EndpointUrl("127.0.0.1", 7666, "com.a b", "g1:1.0", "c&1=2"),
              "wss://127.0.0.1:7666/vyn/cproxy/ws?bundle_id=com.a%20b&client_id=g1%3A1.0&protocl=json"
              "&character_id=c%261%3D2");
    EXPECT_EQ(VynChat::EndpointUrl("::1", 443, "b", "c", "d"),
              "wss://[::1]:443/vyn/cproxy/ws?bundle_id=b&client_id=c&protocl=json&character_id=d");
    for (const char* host : {"", "evil.example/x?", "user@host", "a b"})
        EXPECT_EQ(VynChat::EndpointUrl(host, 443, "b", "c", "d"), "") << host;
    EXPECT_EQ(VynChat::EndpointUrl("h", 0, "b", "c", "d"), "");
}

}  // namespace
