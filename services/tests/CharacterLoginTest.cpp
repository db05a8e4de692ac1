// The character login against the loopback gateway of a scripted account: the character query,
// the caller's choice, the character authorization with its refusals, and what a character that
// was entered starts (the login event, the token refresh, push, customer service, the chat database).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/routine/TaskCompletionSource.h"
#include "services/Runtime/Aics/AicsParamConfig.h"
#include "services/Runtime/Auth/IAuthCallBack.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthRefreshManager.h"
#include "services/Runtime/Core/DataBase/RealmManager.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Push/SDKPush.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Code = Vyn::SDKAuth::AuthV3CallbackCode;
using Host::Testing::Services::FieldValue;
using HttpReply = Host::Testing::Services::Reply;
using Vyn::CharacterStruct;
using Vyn::SDKAuth;

Host::Task<std::string> Ready(std::string id) {
    co_return id;
}
Host::Task<std::string> Faulted() {
    throw std::runtime_error("the filter broke");
    co_return std::string();
}

// The caller of the character login: its filter as scripted, every answer kept.
class Caller : public Vyn::IAuthCallBack {
public:
    std::function<Host::Task<std::string>()> filter = [] { return Ready(""); };
    std::vector<std::string> offered;
    std::vector<std::string> answers;  // "success|<data>", "fail|<code>|<message>", "cancel"
    std::string data;

    Host::Task<std::string> FilterCharacter(const std::vector<CharacterStruct>& characters) override {
        for (const CharacterStruct& character : characters) offered.push_back(character.CharacterId);
        return filter();
    }
    void OnSuccess(const std::string& text) override {
        data = text;
        answers.push_back("success");
    }
    void OnCancel() override { answers.push_back("cancel"); }
    void OnFail(Code code, const std::string& message) override {
        answers.push_back("fail|" + std::to_string(static_cast<int>(code)) + "|" + message);
    }
};

struct Answer {
    Code code = Code::AUTH_SUCCESS;
    std::string message;
    std::string data;
};

class CharacterLoginTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        Vyn::SDKAppInfo::Use({"q7m4", "1.0"});
        ASSERT_TRUE(StartNames().first);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        set_->SetGatewayAccount("account-token",
                                {"a1", "bob", {{"c1", "s1", "Ann", "3"}, {"c2", "s2", "Bo", "5"}}, "char-token"});
        hub = Vyn::V3SDKManager::Instance();
        hub->AuthResultInfo().jwt = "account-token";
        hub->AuthResultInfo().account_id_str = "a1";
        caller = std::make_shared<Caller>();
    }
    Host::Testing::Services::ServiceServer& Gateway() { return Server("gateway2"); }

    // Pumps `count` times: time for an answer that should not come.
    void Pump(int count = 5) {
        int pumped = 0;
        PumpUntil([&] { return ++pumped > count; });
    }
    // Runs the character login and waits for its one answer (and a few pumps more for a second).
    std::vector<std::string> Login(const std::map<std::string, Host::Any>& clientInfo = {}) {
        SDKAuth::CharacterLogin(clientInfo, caller);
        EXPECT_TRUE(PumpUntil([&] { return !caller->answers.empty(); }));
        Pump();
        return caller->answers;
    }
    // Sets the character; its answer lands in `entered`.
    void Enter(const std::string& characterId) {
        entered.reset();
        Vyn::SDKCharacterInfo info;
        info.CharacterId = characterId;
        SDKAuth::SetCharacterInfo(info, [this](Code code, const std::string& message, const Host::Any& data) {
            EXPECT_FALSE(entered) << "answered twice";
            const auto* text = Host::As<std::string>(data);
            entered = Answer{code, message, text ? *text : "?"};
        });
    }
    Answer EnterAndWait(const std::string& characterId) {
        Enter(characterId);
        EXPECT_TRUE(PumpUntil([&] { return entered.has_value(); }));
        Pump();
        return entered.value_or(Answer{});
    }
    bool RefreshRuns() { return Vyn::Utils::TimerManager::Instance()->HasTimer("TimerId_AuthRefreshManager"); }

    Vyn::V3SDKManager* hub = nullptr;
    std::shared_ptr<Caller> caller;
    std::optional<Answer> entered;
};

TEST_F(CharacterLoginTest, AnEnteredCharacterIsAnnouncedAndStartsWhatFollowsIt) {
    std::vector<std::string> announced;
    bool answered = false;
    hub->RegisterEvent(
        Vyn::V3SDKManager::V3EventType::OnCharacterLogin,
        [&](const Vyn::V3SDKManager::EventArgs& args) {
            // Delivered at a pump after the answer, never inside it.
            EXPECT_TRUE(answered);
            announced.push_back(args.size() == 1 && Host::As<std::string>(args[0]) ? *Host::As<std::string>(args[0])
                                                                                   : "?");
        },
        this);
    caller->filter = [&] { return Ready(""); };
    std::map<std::string, Host::Any> clientInfo{{"client_id", std::string("forged")}, {"server_id", std::string("s1")}};
    SDKAuth::CharacterLogin(clientInfo, caller);
    ASSERT_TRUE(PumpUntil([&] {
        answered = answered || !caller->answers.empty();
        return !announced.empty();
    }));
    EXPECT_EQ(caller->answers, std::vector<std::string>{"success"});
    EXPECT_EQ(caller->offered, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(announced, std::vector<std::string>{"c1"});

    const auto query = Gateway().Requests("/characters/query/or/create").at(0);
    EXPECT_EQ(query.Query("client_id"), "q7m4:1.0");  // the caller's own is not forwarded
    EXPECT_EQ(query.Query("server_id"), "s1");
    EXPECT_EQ(query.Header("Authorization"), "Bearer account-token");
    const auto authorize = Gateway().Requests("/authorize/character").at(0);
    EXPECT_EQ(FieldValue(authorize.form, "current_character_id"), "c1");
    EXPECT_EQ(FieldValue(authorize.form, "scope"), "auth,pay,message");

    EXPECT_EQ(nlohmann::json::parse(caller->data)["jwt"], "char-token");
    EXPECT_EQ(hub->GateWayResultInfo().character_jwt_token, "char-token");
    EXPECT_EQ(hub->CharacterInfo().CharacterId, "c1");
    EXPECT_EQ(hub->CharacterInfo().ServerId, "s1");
    EXPECT_EQ(hub->CharacterInfo().NickName, "Ann");
    EXPECT_TRUE(RefreshRuns());
    EXPECT_EQ(logs().Count("PushAutoInit"), 1);
    const auto aics = Vyn::SDK::AICS::AicsParamConfig::Current();
    EXPECT_EQ(aics->AccountToken, "char-token");
    EXPECT_EQ(aics->PlayerId, "c1");
    EXPECT_EQ(Vyn::RealmManager::UserId(), "c1");
    // Neither the lines nor the key logs show a token.
    EXPECT_TRUE(logs().Contains("Auth DoCharacterAuthorize finished. success=True"));
    EXPECT_FALSE(logs().Contains("char-token"));
    EXPECT_FALSE(logs().Contains("account-token"));
    hub->UnregisterEvent(this);

    // The full logout closes the chat databases and forgets the character; the refresh runs on.
    SDKAuth::LogOutV3(nullptr);
    EXPECT_TRUE(Vyn::RealmManager::OpenRealms().empty());
    EXPECT_EQ(hub->CharacterInfo().CharacterId, "");
    EXPECT_TRUE(RefreshRuns());
}

TEST_F(CharacterLoginTest, TheCallersChoiceDecidesTheCharacter) {
    struct Case {
        const char* name;
        std::function<Host::Task<std::string>()> filter;
        std::vector<std::string> answers;
        std::string entered;  // "" when none was authorized
        bool later = false;   // the answer is given by the test, after a few pumps
    };
    std::optional<Host::TaskCompletionSource<std::string>> later;
    const std::vector<Case> cases = {
        {"blank", [] { return Ready("  "); }, {"success"}, "c1"},
        {"the second", [] { return Ready("c2"); }, {"success"}, "c2"},
        {"an unknown id", [] { return Ready("C2"); }, {"fail|1|No matching character info"}, ""},
        {"a filter that throws",
         []() -> Host::Task<std::string> { throw std::runtime_error("no"); },
         {"success"},
         "c1"},
        {"a faulted answer", [] { return Faulted(); }, {"success"}, "c1"},
        {"no task", [] { return Host::Task<std::string>(); }, {"success"}, "c1"},
        {"an answer that comes later",
         [&] {
             later.emplace();
             return later->Task();
         },
         {"success"},
         "c2",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caller = std::make_shared<Caller>();
        caller->filter = c.filter;
        const std::size_t before = Gateway().Requests("/authorize/character").size();
        SDKAuth::CharacterLogin({}, caller);
        if (c.later) {
            ASSERT_TRUE(PumpUntil([&] { return later.has_value(); }));
            Pump(3);
            EXPECT_TRUE(caller->answers.empty());
            later->TrySetResult(std::string("c2"));
        }
        ASSERT_TRUE(PumpUntil([&] { return !caller->answers.empty(); }));
        Pump();
        EXPECT_EQ(caller->answers, c.answers);
        const auto authorizations = Gateway().Requests("/authorize/character");
        if (c.entered.empty()) {
            EXPECT_EQ(authorizations.size(), before);
        } else {
            ASSERT_EQ(authorizations.size(), before + 1);
            EXPECT_EQ(FieldValue(authorizations.back().form, "current_character_id"), c.entered);
        }
        later.reset();
    }
}

TEST_F(CharacterLoginTest, ListsWithoutAUsableCharacterFailOnce) {
    struct Case {
        HttpReply reply;
        std::string answer;
    };
    const std::vector<Case> cases = {
        {{200, R"({"characters":[]})"}, "fail|1|no characters"},
        {{200, R"({"characters":[{"character_id":"c1"},7,null]})"}, "fail|1|no characters"},
        {{200, R"({"accounts":[]})"}, "fail|1|character list is empty"},
        {{200, R"({"characters":"c1"})"}, "fail|1|character list is empty"},
        {{200, "[1,2]"}, "fail|1|character list is empty"},
        {{200, "not json"}, "fail|1|character list is empty"},
        {{200, ""}, "fail|1|character list is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        Gateway().Answer("/characters/query/or/create", c.reply);
        caller = std::make_shared<Caller>();
        EXPECT_EQ(Login(), std::vector<std::string>{c.answer});
        EXPECT_TRUE(caller->offered.empty());
    }
    // A failed request passes the gateway's message on.
    Gateway().ClearScripts();
    hub->AuthResultInfo().jwt = "stranger";
    caller = std::make_shared<Caller>();
    const auto answers = Login();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].starts_with("fail|1|")) << answers[0];
    EXPECT_TRUE(Gateway().Requests("/authorize/character").empty());
}

TEST_F(CharacterLoginTest, ABlankCharacterIsRefusedAndTouchesNothing) {
    Vyn::SDKAuthRefreshManager::Instance()->Init();
    Vyn::SDKCharacterInfo stored;
    stored.CharacterId = "c2";
    hub->SetCharacterInfo(stored);
    for (const char* blank : {"", "   "}) {
        Enter(blank);
        ASSERT_TRUE(entered);  // at once
        EXPECT_EQ(entered->code, Code::AUTH_SET_CHARACTER_ERROR);
        EXPECT_EQ(entered->message, "VYN SDK Error: SetCharacterInfo character is empty!");
        EXPECT_EQ(entered->data, "");
    }
    EXPECT_TRUE(RefreshRuns());
    EXPECT_EQ(hub->CharacterInfo().CharacterId, "c2");
    EXPECT_TRUE(Gateway().Requests("/authorize/character").empty());
}

TEST_F(CharacterLoginTest, RefusedAuthorizationsAnswerTheirCodeAndLeaveTheRefreshStopped) {
    const std::string notBelongs =
        R"({"error_code":5000,"error_msg":"character id is not belongs to account id in access token"})";
    struct Case {
        const char* name;
        std::optional<HttpReply> reply;  // none: the loopback gateway's own answer
        std::string id;
        Code code;
        std::string messageSuffix;
    };
    const std::vector<Case> cases = {
        {"a success that is no JSON", HttpReply{200, "ok"}, "c1", Code::AUTH_SET_CHARACTER_ERROR, ""},
        {"forbidden", HttpReply{403, R"({"error_code":5003,"error_msg":"character is forbidden"})"}, "c1",
         Code::AUTH_CHARACTER_BANNED_ERROR, ""},
        {"5003 for another reason", std::nullopt, "c9", Code::AUTH_SET_CHARACTER_ERROR, ""},
        {"another account's", HttpReply{403, notBelongs}, "c1", Code::AUTH_SET_CHARACTER_ERROR,
         " CharacterId:c1 accountId:a1"},
        {"a success without a token", HttpReply{200, R"({"id_token":"x","expire_at":1})"}, "c1",
         Code::AUTH_SET_CHARACTER_ERROR, ""},
        {"no JSON", HttpReply{500, "<html>"}, "c1", Code::AUTH_SET_CHARACTER_ERROR, ""},
        {"an unreadable code", HttpReply{403, R"({"error_code":"five"})"}, "c1", Code::AUTH_SET_CHARACTER_ERROR, ""},
        {"no code", HttpReply{403, R"({"error_msg":"character is forbidden"})"}, "c1", Code::AUTH_SET_CHARACTER_ERROR,
         ""},
    };
    // A token an earlier authorization left authorizes nothing.
    hub->GateWayResultInfo().character_jwt_token = "earlier-token";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gateway().ClearScripts();
        if (c.reply) Gateway().Answer("/authorize/character", *c.reply);
        Vyn::SDKAuthRefreshManager::Instance()->Init();
        const Answer got = EnterAndWait(c.id);
        EXPECT_EQ(got.code, c.code);
        // The reply's text goes along as it came.
        EXPECT_TRUE(got.data.find(c.reply ? c.reply->body : "no such character") != std::string::npos) << got.data;
        if (!c.messageSuffix.empty()) {
            EXPECT_TRUE(got.message.ends_with(c.messageSuffix)) << got.message;
        }
        EXPECT_FALSE(RefreshRuns());
        EXPECT_EQ(hub->CharacterInfo().CharacterId, c.id);  // stored all the same
    }
    EXPECT_TRUE(logs().Contains("Fail auth character while character id is not belongs to current login account id."));
    EXPECT_TRUE(logs().Contains("Exception parse fail do character authorize.e="));
    EXPECT_EQ(logs().Count("PushAutoInit"), 0);
    EXPECT_EQ(Vyn::RealmManager::UserId(), "");
}

TEST_F(CharacterLoginTest, WithTheMessageServiceClosedNoPushStartsAndTheCharacterIsStillEntered) {
    hub->ServiceStatus().MessageServiceOpened = false;
    const Answer got = EnterAndWait("c2");
    EXPECT_EQ(got.code, Code::AUTH_SET_CHARACTER_SUCCESS);
    EXPECT_EQ(logs().Count("PushAutoInit"), 0);
    EXPECT_TRUE(logs().Contains("sdk message service isn't opened"));
    EXPECT_TRUE(RefreshRuns());
}

TEST_F(CharacterLoginTest, ACallerThatThrowsIsAnsweredOnce) {
    class Throwing : public Caller {
    public:
        void OnSuccess(const std::string& text) override {
            Caller::OnSuccess(text);
            throw std::runtime_error("the game broke");
        }
    };
    auto throwing = std::make_shared<Throwing>();
    caller = throwing;
    EXPECT_EQ(Login(), std::vector<std::string>{"success"});
    EXPECT_TRUE(logs().Contains("the game broke"));
}

}  // namespace
