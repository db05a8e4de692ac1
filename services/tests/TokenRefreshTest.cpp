// The token refresh against the loopback auth service and gateway: the periodic refresh's timer on
// a tick given by hand, and what its replies change; the refresh-token request's refusals, form
// and replies.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/loop/SystemTimer.h"
#include "platform/android/VynChannel.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Auth/SDKAuthRefreshManager.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/VynThreadMgr.h"
#include "services/tests/LoginServicesFixture.h"
#include "services/tests/RequestsFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using HttpReply = Host::Testing::Services::Reply;
using Vyn::SDKAuthRefreshManager;

class TokenRefreshTest : public Vyn::Testing::RequestsFixture {
protected:
    void SetUp() override {
        RequestsFixture::SetUp();
        Host::SystemTimer::SetTickedByHand(true);
        Vyn::SDKAppInfo::Use({"q7m4", "1.0"});
        ASSERT_TRUE(StartNames().first);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-token"});
        set_->SetGatewayAccount("fresh-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "fresh-char-token"});
        hub = Vyn::V3SDKManager::Instance();
        hub->AuthResultInfo().jwt = "account-token";
        hub->AuthResultInfo().expire_at = 1'700'000'000;
        hub->CharacterInfo().CharacterId = "c1";
        refresh = SDKAuthRefreshManager::Instance();
        ASSERT_NE(refresh, nullptr);
    }
    Host::Testing::Services::ServiceServer& Auth() { return Server("auth2"); }
    Host::Testing::Services::ServiceServer& Gateway() { return Server("gateway2"); }

    // `count` seconds of the timer service, each followed by a pump.
    void Tick(int count) {
        for (int i = 0; i < count; ++i) {
            Host::SystemTimer::TickByHand();
            Vyn::VynThreadMgr::FixedUpdate();
        }
    }
    std::size_t Refreshes() { return Auth().Requests("/refresh/token").size(); }

    Vyn::V3SDKManager* hub = nullptr;
    SDKAuthRefreshManager* refresh = nullptr;
};

TEST_F(TokenRefreshTest, OneTimerCountsForegroundSecondsAndASecondInitStartsItAgain) {
    Auth().Answer("/refresh/token", HttpReply{200, R"({"jwt":"fresh-token","expire_at":1800000000})"});
    refresh->Init();
    Tick(900);
    refresh->Init();
    EXPECT_TRUE(refresh->isInit);
    EXPECT_EQ(logs().Count("TimerManager RegisterTimer timer id=TimerId_AuthRefreshManager, interval=1800"), 2);
    // The first registration would have fired here.
    Tick(1000);
    EXPECT_EQ(Refreshes(), 0u);
    // Background seconds do not count.
    hub->FireEvent(Vyn::V3SDKManager::V3EventType::OnApplicationEnterBackground);
    Vyn::VynThreadMgr::FixedUpdate();
    Tick(500);
    hub->FireEvent(Vyn::V3SDKManager::V3EventType::OnApplicationEnterForeground);
    Vyn::VynThreadMgr::FixedUpdate();
    Tick(799);
    EXPECT_EQ(Refreshes(), 0u);
    Tick(1);
    ASSERT_TRUE(Auth().WaitForRequests(1, std::chrono::seconds(30)));
    const auto request = Auth().Requests("/refresh/token").at(0);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.Header("Authorization"), "Bearer account-token");
    EXPECT_EQ(request.Query("client_id"), "q7m4:1.0");
    EXPECT_EQ(request.Query("scopes"), "auth,pay,message");
    // Its answer refreshes the character too.
    ASSERT_TRUE(PumpUntil([&] { return hub->GateWayResultInfo().character_jwt_token == "fresh-char-token"; }));
    EXPECT_EQ(hub->AccountToken(), "fresh-token");
    EXPECT_EQ(Gateway().Requests("/authorize/character").at(0).Header("Authorization"), "Bearer fresh-token");

    refresh->Stop();
    EXPECT_FALSE(refresh->isInit);
    EXPECT_FALSE(Vyn::Utils::TimerManager::Instance()->HasTimer("TimerId_AuthRefreshManager"));
}

TEST_F(TokenRefreshTest, RepliesChangeOnlyWhatTheyCarry) {
    struct Case {
        const char* name;
        HttpReply reply;
        std::string token;
        std::int64_t expiry;
        bool characterAuthorized;
    };
    const std::vector<Case> cases = {
        {"a new token and expiry",
         {200, R"({"jwt":"fresh-token","expire_at":"1800000000"})"},
         "fresh-token",
         1'800'000'000,
         true},
        {"an empty token", {200, R"({"jwt":"","expire_at":1800000001})"}, "account-token", 1'800'000'001, true},
        {"neither", {200, R"({"jwt":null})"}, "account-token", 1'700'000'000, true},
        {"an unreadable expiry",
         {200, R"({"jwt":"fresh-token","expire_at":"soon"})"},
         "account-token",
         1'700'000'000,
         false},
        {"no JSON", {200, "<html>"}, "account-token", 1'700'000'000, false},
        {"a failed request",
         {500, R"({"jwt":"fresh-token","expire_at":1800000000})"},
         "account-token",
         1'700'000'000,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->AuthResultInfo().jwt = "account-token";
        hub->AuthResultInfo().expire_at = 1'700'000'000;
        logs().Clear();
        Auth().Answer("/refresh/token", c.reply);
        const std::size_t before = Gateway().Requests("/authorize/character").size();
        refresh->RefreshAccountToken();
        // The answer is taken at a pump after the reply arrived.
        ASSERT_TRUE(PumpUntil([&] {
            return logs().Contains("Auth RefreshAccountToken...finished") ||
                   logs().Contains("Auth RefreshAccountToken...request failed") ||
                   logs().Contains("Auth RefreshAccountToken...reply unreadable");
        }));
        EXPECT_EQ(hub->AccountToken(), c.token);
        EXPECT_EQ(hub->AuthResultInfo().expire_at, c.expiry);
        EXPECT_EQ(logs().Contains("Auth RefreshCharacterToken...start CharacterAuthorize"), c.characterAuthorized);
        if (c.characterAuthorized) {
            ASSERT_TRUE(PumpUntil([&] { return Gateway().Requests("/authorize/character").size() == before + 1; }));
        }
    }
}

TEST_F(TokenRefreshTest, WithoutAnAccountTokenOrACharacterNothingIsAsked) {
    Auth().Answer("/refresh/token", HttpReply{200, R"({"jwt":"fresh-token"})"});
    hub->CharacterInfo().CharacterId = "";
    refresh->RefreshAccountToken();
    ASSERT_TRUE(PumpUntil([&] { return logs().Contains("characterId is empty!"); }));
    EXPECT_TRUE(Gateway().Requests("/authorize/character").empty());

    // After a logout the timer runs on and only logs.
    hub->Logout();
    refresh->RefreshAccountToken();
    EXPECT_TRUE(logs().Contains("account token is empty, nothing to refresh."));
    refresh->RefreshCharacterToken();
    EXPECT_TRUE(logs().Contains("Account token is empty!"));
    EXPECT_EQ(Refreshes(), 1u);
    EXPECT_FALSE(logs().Contains("fresh-token"));
}

}  // namespace

namespace {

using ::Platform::Android::VynChannel;
using Vyn::SDKAuthImplement;
using Vyn::Login::Platform;

// The refresh-token request against the loopback auth service, after an account authorization of
// a scripted channel has stored a refresh token.
class RefreshTokenRequestTest : public Vyn::Testing::LoginServicesFixture {
protected:
    struct Sent {
        bool success = false;
        std::string message;
        std::optional<std::string> data;
    };
    Sent Request(Platform platform) {
        std::optional<Sent> got;
        SDKAuthImplement::VynRefreshToken(
            platform, [&](bool success, const std::string& message, const Host::Any& data) {
                const auto* text = Host::As<std::string>(data);
                got = Sent{success, message, text ? std::optional<std::string>(*text) : std::nullopt};
            });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Sent{});
    }
    // A Facebook account logged in once: its refresh token and last platform are stored.
    void AuthorizeOnce() {
        auto facebook = AddChannel(Platform::Facebook, "fb-1", "fb-token");
        facebook->mUserId = "fb-1";
        facebook->mToken = "fb-token";
        std::optional<bool> done;
        SDKAuthImplement::PrivateAuthorize(Platform::Facebook,
                                           [&](bool success, const std::string&, const Host::Any&) { done = success; });
        ASSERT_TRUE(PumpUntil([&] { return done.has_value(); }));
        ASSERT_TRUE(*done);
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
};

TEST_F(RefreshTokenRequestTest, RefusalsComeInTheirOrderWithoutARequest) {
    VynChannel::InstallVynSdk();
    Vyn::SDKAuthParameterTool::SetFirstLoadValue("disable_vyn_refresh_token", "TRUE");
    VynChannel::Configure([](auto& s) { s.ccn = "mi"; });
    Hub().SetLastLoginPalform("Facebook");
    const std::string last = "Auth VynRefreshToken failed, last login platform not same with current platform ";
    // Each row lifts the refusal before it.
    const std::vector<std::pair<std::function<void()>, std::string>> rows = {
        {[] {}, "Not need VynRefreshToken,vyncfg's key `disable_vyn_refresh_token` is true"},
        {[] { Vyn::SDKAuthParameterTool::SetFirstLoadValue("disable_vyn_refresh_token", "false"); },
         "VynRefreshToken not support domestic channel"},
        {[] { VynChannel::Configure([](auto& s) { s.ccn = "global"; }); }, "RefreshToken is null"},
        {[this] { Hub().SetRefreshToken("rt-unknown"); }, last + "Phone"},
    };
    for (const auto& [lift, message] : rows) {
        lift();
        const Sent got = Request(Platform::Phone);
        EXPECT_FALSE(got.success);
        EXPECT_EQ(got.message, message);
        EXPECT_FALSE(got.data);
    }
    // Android maps to the channel SDK's channel, which is a domestic one: refused as such first.
    VynChannel::Configure([](auto& s) { s.ccn = "mi"; });
    Hub().SetLastLoginPalform("XiaoMi");
    EXPECT_EQ(SDKAuthImplement::GetLoginRealPlatform(Platform::Android), Platform::XiaoMi);
    EXPECT_EQ(Request(Platform::Android).message, "VynRefreshToken not support domestic channel");
    EXPECT_TRUE(Auth().Requests("/authorize").empty());
}

TEST_F(RefreshTokenRequestTest, TheStoredTokenIsPostedInOrderAndTheReplyStored) {
    AuthorizeOnce();
    const std::string refreshToken = Hub().RefreshToken();
    const std::string firstToken = Hub().AccountToken();
    auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-7");
    parameter->IsoCountryCode = "FR";
    SDKAuthImplement::StoreInitParameter(Platform::Facebook, parameter);
    // Another channel's login is not offered the token.
    EXPECT_EQ(Request(Platform::Phone).message,
              "Auth VynRefreshToken failed, last login platform not same with current platform Phone");

    const Sent got = Request(Platform::Facebook);
    ASSERT_TRUE(got.success) << got.message;
    const auto request = Auth().Requests("/authorize").back();
    EXPECT_EQ(FormOrder("/authorize?"),
              (std::vector<std::string>{"client_id", "refresh_token", "scope", "device_id", "udid", "iso_country_code",
                                        "bundle_id", "revoke_old_refresh_tokens"}));
    EXPECT_EQ(request.Query("client_id"), "g1:1.0");
    EXPECT_EQ(FieldValue(request.form, "refresh_token"), refreshToken);
    EXPECT_EQ(FieldValue(request.form, "udid"), "udid-7");
    EXPECT_EQ(FieldValue(request.form, "iso_country_code"), "FR");
    EXPECT_EQ(FieldValue(request.form, "revoke_old_refresh_tokens"), "false");
    EXPECT_NE(Hub().AccountToken(), firstToken);
    EXPECT_EQ(nlohmann::json::parse(got.data.value_or("{}"))["jwt"], Hub().AccountToken());
    EXPECT_EQ(Hub().LastLoginPalform(), "Facebook");
    EXPECT_FALSE(logs().Contains(refreshToken));

    // A revoked token: the reply goes back as the data.
    Hub().SetRefreshToken("rt-revoked");
    const Sent revoked = Request(Platform::Facebook);
    EXPECT_FALSE(revoked.success);
    EXPECT_EQ(nlohmann::json::parse(revoked.data.value_or("{}"))["error_code"], 6018);
    EXPECT_TRUE(logs().Contains("Auth VynRefreshToken fail. platform = Facebook"));
    EXPECT_FALSE(logs().Contains("rt-revoked"));

    // A transport failure answers without data.
    Hub().SetRefreshToken(refreshToken);
    Auth().FailNext("/authorize", 1);
    const Sent failed = Request(Platform::Facebook);
    EXPECT_EQ(failed.message.rfind("Auth VynRefreshToken fail. platform= Facebook, msg=", 0), 0u) << failed.message;
    EXPECT_FALSE(failed.data);
}

}  // namespace
