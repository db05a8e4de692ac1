// The records read from the auth service's and the gateway's replies: the conversions, a reply
// that breaks off, the refresh token and service switches, the profile recorded in the history,
// the character list element, the phone numbers and the character token's lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "services/Runtime/Auth/AuthAccountInfo.h"
#include "services/Runtime/Auth/Gateway/CharacterStruct.h"
#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/Model/AccountLoginModel.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthChannelUserInfo.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Auth/Sqlite/SdkUserTable.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Core/SDKAuthResultInfo.h"
#include "services/Runtime/Core/SDKGateWayResultInfo.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/tests/VynLogFixture.h"

namespace {

using nlohmann::json;
using Vyn::Login::Platform;
using Vyn::Login::ResultCode;
namespace RV = Vyn::ReplyValues;

// A channel that hands back a profile for the history.
class ProfileAdapter : public Vyn::Login::Proxy {
public:
    ProfileAdapter() : Proxy(Platform::Facebook) {}
    std::string_view TypeName() const override { return "Vyn.FBLoginProxy"; }
    void GetUserInfoWithThirdChannel(Vyn::SDKLogin::LoginCallBack callBack, const Host::Any&) override {
        Vyn::SDKAuthChannelUserInfo info;
        info.UserId = "fb-1";
        info.Token = "fb-token";
        callBack(ResultCode::OK, "ok", info);
    }
};

class AuthRecordsTest : public Vyn::Testing::VynLogFixture {
protected:
    void SetUp() override {
        VynLogFixture::SetUp();
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        hub = Vyn::V3SDKManager::Instance();
    }
    Vyn::V3SDKManager* hub = nullptr;
};

TEST(ReplyValuesTest, FlagsAndIntegersAcceptTheirKindsAndTexts) {
    for (const auto& [text, expected] : std::vector<std::pair<const char*, bool>>{
             {"true", true}, {R"("TRUE")", true}, {"2", true}, {"0.5", true}, {"null", false}, {R"("false")", false}})
        EXPECT_EQ(RV::ToBool(json::parse(text)), expected) << text;
    for (const char* text : {R"("yes")", "[]", "{}"}) EXPECT_THROW(RV::ToBool(json::parse(text)), std::invalid_argument);
    for (const auto& [text, expected] : std::vector<std::pair<const char*, std::int64_t>>{
             {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {R"("12")", 12}, {R"(" -7 ")", -7}, {"null", 0}, {"9", 9}})
        EXPECT_EQ(RV::ToInt64(json::parse(text)), expected) << text;
    for (const char* text : {"true", R"("1.5")", R"("x")", "1e30", "[1]"})
        EXPECT_THROW(RV::ToInt64(json::parse(text)), std::invalid_argument) << text;
    EXPECT_THROW(RV::ToInt32(json::parse("4294967296")), std::invalid_argument);
}

TEST_F(AuthRecordsTest, AReplyThatBreaksOffKeepsWhatCameBeforeAndStillRecordsTheProfile) {
    ASSERT_TRUE(Vyn::Login::Proxy::Register(std::make_shared<ProfileAdapter>()));
    hub->SetRefreshToken("old-refresh");
    const std::int64_t before = Vyn::VynGameTime::Time();
    auto& record = hub->AuthResultInfo();
    record.SetAuth2Info(Platform::Facebook, R"({
        "jwt": "account-jwt", "account_id": "42", "account_name": "bob", "is_cn_player": 1,
        "session_id": 77,
        "anti_addiction_info": {"status": 0, "is_adult": "True", "play_left_seconds": 60.5,
                                "play_end_at": 100, "fail_count": 2, "is_holiday": false,
                                "is_play_allow_time": true, "base_time_unix": "1900000000"},
        "opened_services": ["pay"], "server_time_now_unix": 1900000000})");
    EXPECT_EQ(record.jwt, "account-jwt");
    EXPECT_EQ(record.account_id, 42);
    EXPECT_TRUE(record.is_cn_player);
    EXPECT_EQ(record.anti_session_id, "77");
    EXPECT_EQ(record.anti_status, 0);
    EXPECT_TRUE(record.anti_is_adult);
    EXPECT_EQ(record.anti_play_left_seconds, 60);
    EXPECT_EQ(record.anti_fail_count, 2);
    EXPECT_EQ(record.anti_status_latest, -1);  // missing: the block ends here
    EXPECT_FALSE(record.isPlayAllowTime);
    EXPECT_TRUE(hub->ServiceStatus().AuthServiceOpened);  // the services were not reached
    // The clocks were not set from the reply's server time: they still run on the local clock
    // (which may have passed a second boundary since).
    const std::int64_t after = Vyn::VynGameTime::LocalTime();
    for (const std::int64_t now : {Vyn::VynGameTime::Time(), Vyn::VynGameTime::AntiTime()}) {
        EXPECT_GE(now, before);
        EXPECT_LE(now, after);
    }
    EXPECT_TRUE(logs().Contains("Parse auth info exception the member \"status_latest\" is missing"));
    EXPECT_EQ(hub->RefreshToken(), "");  // no "refresh_token" in the reply
    const auto last = Vyn::SdkUserTable::Ins()->GetLastInfo();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->LoginType, static_cast<int>(Platform::Facebook));
    EXPECT_EQ(last->UserId, "fb-1");
    EXPECT_EQ(last->Token, "fb-token");
    EXPECT_EQ(Vyn::SDKAuth::GetCertificationInfo().FailCount, 2);

    // An empty list leaves the switches; a list closes those it does not name.
    record.SetAuth2Info(Platform::Apple, R"({"opened_services": []})");
    EXPECT_TRUE(hub->ServiceStatus().PayServiceOpened && hub->ServiceStatus().AuthServiceOpened);
    record.SetAuth2Info(Platform::Apple, R"({"opened_services": ["pay"], "refresh_token": "r2"})");
    EXPECT_TRUE(hub->ServiceStatus().PayServiceOpened);
    EXPECT_FALSE(hub->ServiceStatus().AuthServiceOpened);
    EXPECT_EQ(hub->RefreshToken(), "r2");
}

TEST_F(AuthRecordsTest, ReadersFailWithALineThatShowsNoCredential) {
    auto& record = hub->AuthResultInfo();
    record.SetAuth2Info(Platform::Apple, R"({"jwt":"secret-jwt-9)");
    record.SetAuth2Info(Platform::Apple, "[1]");
    Vyn::SDKGateWayResultInfo character;
    character.SetGateway2Info(R"({"jwt":"char-secret-9","device_token_duration":null,"expire_at":"soon"})");
    EXPECT_EQ(character.device_token_duration, -1);
    EXPECT_EQ(character.character_jwt_token, "char-secret-9");
    EXPECT_EQ(Vyn::Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get(), "char-secret-9");
    character.SetGateway2Info(R"({"device_token_duration":"90","expire_at":7})");
    EXPECT_EQ(character.device_token_duration, 90);
    EXPECT_EQ(character.expire_at, 7);
    EXPECT_FALSE(record.SetRealNameInfo(R"({"status":1,"is_adult":"maybe"})"));
    EXPECT_EQ(record.anti_status, 1);
    EXPECT_TRUE(logs().Contains("Exception set auth2 info in sdk manager.user.e="));
    EXPECT_TRUE(logs().Contains("SetAuth2Info is null"));
    EXPECT_TRUE(logs().Contains("SetRealNameInfo error,exception is the text \"maybe\" is not a flag"));
    EXPECT_FALSE(logs().Contains("secret-jwt-9"));
    EXPECT_FALSE(logs().Contains("char-secret-9"));
}

TEST_F(AuthRecordsTest, ACharacterIsForbiddenOnlyForTheTextSuccessAndNeedsEveryMember) {
    json element = {{"character_id", "c1"}, {"forbidden", "Success"}, {"icon", ""},       {"icon_frame", ""},
                    {"last_login", 5},      {"level", 12},            {"meta_info", ""},  {"nickname", "n"},
                    {"power", "9"},         {"server_id", "s1"},      {"title", "t"},     {"vip_level", "1"},
                    {"login_count", "3"}};
    for (const auto& [forbidden, expected] :
         std::vector<std::pair<json, bool>>{{"Success", true}, {"success", false}, {true, false}, {1, false}}) {
        element["forbidden"] = forbidden;
        Vyn::CharacterStruct character;
        EXPECT_TRUE(character.SaveData(element.dump()));
        EXPECT_EQ(character.Forbidden, expected) << forbidden;
        EXPECT_EQ(character.Level, "12");
        EXPECT_EQ(character.LoginCount, 3);
    }
    element.erase("vip_level");
    Vyn::CharacterStruct partial;
    EXPECT_FALSE(partial.SaveData(element));
    EXPECT_EQ(partial.Title, "t");
    EXPECT_TRUE(logs().Contains("Exception save character info: the member \"vip_level\" is missing"));
    EXPECT_FALSE(partial.SaveData(std::string()));
    EXPECT_FALSE(partial.SaveData(std::string("[1]")));
    EXPECT_TRUE(logs().Contains("Character originalData is null while save character info."));
    EXPECT_TRUE(logs().Contains("originalData to dic is null."));
}

TEST_F(AuthRecordsTest, PhoneNumbersAndTheOlderAccountRecord) {
    Vyn::SDKAuthResultInfo result;
    result.account_name = " Phone:138 ";
    EXPECT_EQ(result.GetAccountPhoneNumber(), "138");
    Vyn::AuthAccountInfo account;
    account.account_name = " Phone:138 ";
    EXPECT_EQ(account.GetAccountPhoneNumber(), std::nullopt);
    account.SetAuthAccountInfo(R"({"jwt":"j","account_name":"phone:139","phone_password":"pw-secret",
        "forbid_until":"12","account_id":"x","error_msg":"late"})");
    EXPECT_EQ(account.GetAccountPhoneNumber(), "139");
    EXPECT_EQ(account.phone_password, "pw-secret");
    EXPECT_EQ(account.account_id, 0);  // the guarded part ends at the bad member
    EXPECT_EQ(account.error_msg, "");
    EXPECT_FALSE(logs().Contains("pw-secret"));
    account.SetAuthAccountInfo(" ");
    EXPECT_TRUE(logs().Contains("Auth content is null while set auth account info."));
}

TEST(AccountLoginModelTest, MembersAreReadByTheirKeysAndAbsentOnesKeepTheDefault) {
    const auto model = Vyn::Model::AccountLoginModel::FromJson(
        R"({"access_token":"a","account_id":7,"allowed_scopes":["auth"],"anti_addiction_info":{"status":1,"is_adult":true}})");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->AccessToken, "a");
    EXPECT_EQ(model->AccountId, 7);
    EXPECT_EQ(model->AllowedScopes, (std::vector<std::string>{"auth"}));
    ASSERT_TRUE(model->AntiAddictionInfo);
    EXPECT_TRUE(model->AntiAddictionInfo->IsAdult);
    EXPECT_EQ(model->Jwt, std::nullopt);
    EXPECT_FALSE(Vyn::Model::AccountLoginModel::FromJson("[]"));
    EXPECT_FALSE(Vyn::Model::AccountLoginModel::FromJson(R"({"account_id":"x"})"));
}

TEST_F(AuthRecordsTest, InitParametersAreKeptPerChannelAndTheirTextFormHidesTheCredentials) {
    EXPECT_EQ(Vyn::SDKAuthImplement::CurrentPlatform(), Platform::Unknown);
    EXPECT_EQ(Vyn::SDKAuthImplement::GetPlatformInitParameter(Platform::Phone), nullptr);
    auto parameter = std::make_shared<Vyn::SDKAuthInitparameter>();
    parameter->Platform = Platform::Phone;
    parameter->Phone = "138";
    parameter->Password = "pass-secret";
    parameter->Code = "code-secret";
    Vyn::SDKAuth::SetSDKAuthInitialedParameter(Platform::Phone, parameter);
    EXPECT_EQ(Vyn::SDKAuthImplement::CurrentPlatform(), Platform::Phone);
    EXPECT_EQ(Vyn::SDKAuthImplement::GetPlatformInitParameter(Platform::Phone), parameter);
    const std::string text = parameter->ToString();
    EXPECT_NE(text.find("Platform: Phone, ClientInfo: , Account: , Password: , Udid: "), std::string::npos) << text;
    EXPECT_NE(text.find("Phone: ***, Code: , MailAddress: "), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
}

}  // namespace
