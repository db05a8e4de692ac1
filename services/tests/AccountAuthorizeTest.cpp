// The account authorization against the loopback auth service: the form and its URL, what a
// successful reply leaves behind, the real-name query of the mainland edition, and the mapping of
// a failed login's error code.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/device/SystemInfo.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/Sqlite/SdkUserTable.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/tests/LoginServicesFixture.h"

namespace {

using Host::Testing::Services::FieldValue;
using Vyn::SDKAuth;
using Vyn::SDKAuthImplement;
using Vyn::Login::Platform;
using Code = Vyn::SDKAuth::AuthV3CallbackCode;

struct Authorized {
    bool success = false;
    std::string message;
    std::string data;
};

class AccountAuthorizeTest : public Vyn::Testing::LoginServicesFixture {
protected:
    Authorized Authorize(Platform platform) {
        std::optional<Authorized> got;
        SDKAuthImplement::PrivateAuthorize(platform, [&](bool success, const std::string& message, const Host::Any& data) {
            const auto* text = Host::As<std::string>(data);
            got = Authorized{success, message, text ? *text : "null"};
        });
        EXPECT_TRUE(PumpUntil([&] { return got.has_value(); }));
        return got.value_or(Authorized{});
    }
    Vyn::V3SDKManager& Hub() { return *Vyn::V3SDKManager::Instance(); }
};

TEST_F(AccountAuthorizeTest, TheFormCarriesTheChannelsUserInOrderAndTheReplyFillsBothRecords) {
    auto facebook = AddChannel(Platform::Facebook, "fb-1", "fb-token");
    facebook->mUserId = "fb-1";
    facebook->mToken = "fb-token";
    Vyn::SDKAuthChannelUserInfo profile;
    profile.UserId = "fb-1";
    profile.UserName = "Ann";
    facebook->profile = profile;
    auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>("udid-1");
    parameter->IsoCountryCode = "DE";
    parameter->RevokeOldRefreshTokens = true;
    SDKAuth::SetSDKAuthInitialedParameter(Platform::Facebook, parameter);

    const Authorized got = Authorize(Platform::Facebook);
    ASSERT_TRUE(got.success) << got.message << got.data;
    const auto request = Auth().Requests("/authorize").at(0);
    EXPECT_EQ(FormOrder("/authorize?"), (std::vector<std::string>{"client_id", "user", "password", "scope", "device_id", "udid",
                                               "iso_country_code", "bundle_id", "revoke_old_refresh_tokens"}));
    EXPECT_EQ(request.Query("client_id"), "g1:1.0");
    EXPECT_EQ(FieldValue(request.form, "user"), "facebook:fb-1");
    EXPECT_EQ(FieldValue(request.form, "password"), "fb-token");
    EXPECT_EQ(FieldValue(request.form, "scope"), "auth,pay,message");
    EXPECT_EQ(FieldValue(request.form, "device_id"), Host::SystemInfo::DeviceUniqueIdentifier());
    EXPECT_EQ(FieldValue(request.form, "udid"), "udid-1");
    EXPECT_EQ(FieldValue(request.form, "iso_country_code"), "DE");
    EXPECT_EQ(FieldValue(request.form, "bundle_id"), Vyn::Utils::CommonUtil::GetBundleId());
    EXPECT_EQ(FieldValue(request.form, "revoke_old_refresh_tokens"), "true");

    const auto reply = nlohmann::json::parse(got.data);
    EXPECT_EQ(Hub().AccountToken(), reply["jwt"]);
    EXPECT_EQ(Hub().RefreshToken(), reply["refresh_token"]);
    EXPECT_EQ(Hub().AccountId(), reply["account_id_str"]);
    ASSERT_TRUE(SDKAuth::AuthResultInfo());
    EXPECT_EQ(SDKAuth::AuthResultInfo()->account_id_str, reply["account_id_str"]);
    EXPECT_EQ(SDKAuth::AuthResultInfo()->error_code, -1);
    EXPECT_EQ(Hub().LastLoginPalform(), "Facebook");
    const auto history = Vyn::SdkUserTable::Ins()->GetLastInfo();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->LoginType, static_cast<int>(Platform::Facebook));
    EXPECT_EQ(history->UserName, "Ann");
    // No log line and no key log shows a password or a token.
    for (const std::string& secret : {std::string("fb-token"), reply["jwt"].get<std::string>(),
                                     reply["refresh_token"].get<std::string>()})
        EXPECT_FALSE(logs().Contains(secret)) << secret;
}

TEST_F(AccountAuthorizeTest, UsersAndPasswordsOfEachChannel) {
    EXPECT_EQ(SDKAuthImplement::GetUser(Platform::Facebook), "facebook:");
    EXPECT_EQ(SDKAuthImplement::GetPassword(Platform::Facebook), "");
    // Without a token of its own a guest sends the deployment's guest password.
    EXPECT_EQ(SDKAuthImplement::GetPassword(Platform::Anonymous), kGuestPassword);
    auto android = AddChannel(Platform::Android);
    android->mUserId = "droid";
    android->mToken = "droid-token";
    EXPECT_EQ(SDKAuthImplement::GetUser(Platform::OneClickLogin), "phone:droid");
    EXPECT_EQ(SDKAuthImplement::GetUser(Platform::GooglePlusV3), "googleplusv3:droid");
    EXPECT_EQ(SDKAuthImplement::GetPassword(Platform::Line), "droid-token");
    auto guest = AddChannel(Platform::Anonymous);
    guest->mToken = "";
    EXPECT_EQ(SDKAuthImplement::GetPassword(Platform::Anonymous), "");
}

TEST_F(AccountAuthorizeTest, WithoutAnInitParameterTheDeviceFieldsAreEmptyAndNothingIsRevoked) {
    AddChannel(Platform::Line)->mUserId = "line-1";
    ASSERT_TRUE(Authorize(Platform::Line).success);
    const auto request = Auth().Requests("/authorize").at(0);
    EXPECT_EQ(FieldValue(request.form, "udid"), "");
    EXPECT_EQ(FieldValue(request.form, "iso_country_code"), "");
    EXPECT_EQ(FieldValue(request.form, "revoke_old_refresh_tokens"), "false");
}

TEST_F(AccountAuthorizeTest, ABaseUrlWithAQueryGetsTheClientIdAfterAnAmpersand) {
    auto locate = nlohmann::json::parse(set_->LocateBody());
    for (const char* suffix : {"", "2", "3"}) locate["servers"]["auth2"][std::string("path") + suffix] = "/gw?zone=1";
    Server("names").Answer("/batchlocate", {200, locate.dump()});
    ASSERT_TRUE(StartNames().first);
    // The cached locate answer comes first; the new one follows.
    ASSERT_TRUE(PumpUntil([] {
        return Vyn::Names::SharedInstance().GetServerUrl(Vyn::Names::ServerName::Auth).find('?') != std::string::npos;
    }));
    EXPECT_FALSE(Authorize(Platform::Line).success);  // no such path at the loopback service
    const auto request = Auth().Requests("/gw").at(0);
    EXPECT_EQ(request.Query("zone"), "1/authorize");
    EXPECT_EQ(request.Query("client_id"), "g1:1.0");
}

TEST_F(AccountAuthorizeTest, TheMainlandEditionStoresTheRealNameInformation) {
    mainland = true;
    StartClient();
    set_->SetAuthAccount({.user = "line:minor", .isAdult = false});
    AddChannel(Platform::Line)->mUserId = "minor";
    Hub().AuthResultInfo().anti_is_adult = true;
    const Authorized got = Authorize(Platform::Line);
    EXPECT_TRUE(got.success);
    EXPECT_EQ(got.message, "success");
    EXPECT_FALSE(Hub().AuthResultInfo().anti_is_adult);
    const auto query = Server("antiaddiction").Requests("/account/idcard/authentication").at(0);
    EXPECT_EQ(query.Query("account_id"), Hub().AccountId());
    EXPECT_EQ(query.Header("Authorization"), "Bearer " + Hub().AccountToken());
}

TEST_F(AccountAuthorizeTest, ARefusedReplyIsStoredForTheErrorMappingAndAFailedRequestIsNot) {
    set_->SetAuthAccount({.user = "phone:13800000000", .errorCode = 6014});
    auto phone = AddChannel(Platform::Phone);
    phone->mUserId = "13800000000";
    Authorized got = Authorize(Platform::Phone);
    EXPECT_FALSE(got.success);
    EXPECT_EQ(SDKAuth::AuthResultInfo()->error_code, 6014);
    SDKAuthImplement::RespondsLoginError(Platform::Phone, got.message, got.data, Record());
    EXPECT_EQ(OnlyCode(), 109);
    EXPECT_EQ(phone->calls["Logout"], 1);

    // A request that failed at the transport says nothing of the credential: code 1, no logout.
    SDKAuth::SetAuthAccountInfo(R"({"error_code":6014})");
    Auth().FailNext("/authorize", 1);
    got = Authorize(Platform::Phone);
    EXPECT_FALSE(got.success);
    EXPECT_EQ(got.message.rfind("Private authorize request fail. platform= Phone, msg=", 0), 0u) << got.message;
    EXPECT_EQ(got.data, "null");
    SDKAuthImplement::RespondsLoginError(Platform::Phone, got.message, "", Record());
    EXPECT_EQ(OnlyCode(), 1);
    EXPECT_EQ(phone->calls["Logout"], 1);
}

TEST_F(AccountAuthorizeTest, ErrorCodesMapOntoTheFacadesCodes) {
    struct Case {
        Platform platform;
        std::optional<int> errorCode;  // none: no account record
        int answer;
        bool logsOut;
    };
    const Case cases[] = {
        {Platform::Phone, 6014, 109, true},          {Platform::Phone, 5005, 109, true},
        {Platform::Email, 5006, 110, true},          {Platform::OneClickLogin, 6014, 113, true},
        {Platform::Facebook, 5005, 1, false},        {Platform::Facebook, 9006, 9006, false},
        {Platform::Phone, 9011, 9011, false},        {Platform::VK, 1234, 1, true},
        {Platform::GooglePlusV3, -1, 1, true},       {Platform::Line, std::nullopt, 1, false},
    };
    auto channel = AddChannel(Platform::Twitter);
    for (const Case& c : cases) {
        SCOPED_TRACE(Host::Format("{0} {1}", c.platform, c.errorCode.value_or(0)));
        if (c.errorCode)
            SDKAuth::SetAuthAccountInfo(Host::Format(R"({{"error_code":{0}}})", *c.errorCode));
        else
            SDKAuth::ClearAuthResultInfo();
        const int before = channel->calls["Logout"];
        SDKAuthImplement::RespondsLoginError(c.platform, "m", "d", Record());
        const auto got = TakeAnswers();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], Host::Format("{0}|m|d", c.answer));
        EXPECT_EQ(channel->calls["Logout"] - before, c.logsOut ? 1 : 0);
    }
}

TEST_F(AccountAuthorizeTest, ErrorCodesAreMatchedByTheirText) {
    using V = std::vector<Code>;
    const V banned{Code::AUTH_DEVICE_BANNED_ERROR, Code::AUTH_ACCOUNT_BANNED_ERROR};
    EXPECT_TRUE(SDKAuthImplement::IsErrorCodeMatched(R"({"error_code":"9011"})", banned));
    EXPECT_TRUE(SDKAuthImplement::IsErrorCodeMatched(R"({"error_code":9006})", banned));
    EXPECT_FALSE(SDKAuthImplement::IsErrorCodeMatched(R"({"error_code":9006})", V{}));
    for (const char* reply : {"", "[9006]", "not json", R"({"code":9006})"})
        EXPECT_FALSE(SDKAuthImplement::IsErrorCodeMatched(reply, banned)) << reply;
}

}  // namespace
