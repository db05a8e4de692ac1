// The loopback auth and anti-addiction services: the fields and bearers they check, the accounts
// they register and script, and the tokens that name an account at the gateway.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/testing/services/ServiceSet.h"
#include "host/testing/services/tests/TestClient.h"

namespace Host::Testing::Services {
namespace {

using nlohmann::json;

class AuthServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceSetSettings settings;
        settings.tls = false;
        settings.signingKey = "loopback-test-key";
        set_ = std::make_unique<ServiceSet>(settings);
        std::string error;
        ASSERT_TRUE(set_->Start(error)) << error;
    }
    httplib::Params Form(const std::string& user, const std::string& password) {
        return {{"client_id", "g:1"}, {"user", user}, {"password", password}, {"scope", "auth,pay"},
                {"device_id", "d"},    {"udid", ""},    {"iso_country_code", ""}, {"bundle_id", "b"},
                {"revoke_old_refresh_tokens", "false"}};
    }
    json Post(const httplib::Params& form, int status = 200) {
        auto res = ClientFor(set_->Server("auth2"), "")->Post("/authorize?client_id=g:1", form);
        EXPECT_TRUE(res);
        if (!res) return {};
        EXPECT_EQ(res->status, status) << res->body;
        return json::parse(res->body, nullptr, false);
    }
    std::unique_ptr<ServiceSet> set_;
};

TEST_F(AuthServiceTest, AuthorizesRegistersAndRefreshesAccounts) {
    const json first = Post(Form("facebook:fb-1", "t1"));
    EXPECT_EQ(first["account_name"], "facebook:fb-1");
    EXPECT_EQ(first["allowed_scopes"], json::array({"auth", "pay"}));
    // The same user with another password, a missing field and a form without "channel:id".
    EXPECT_EQ(Post(Form("facebook:fb-1", "t2"))["error_code"], 6014);
    auto form = Form("facebook:fb-1", "t1");
    form.erase("bundle_id");
    Post(form, 400);
    Post(Form("fb-1", "t1"), 400);

    // The refresh token authorizes the same account; an unknown one is revoked.
    httplib::Params refresh = Form("", "");
    refresh.erase("user");
    refresh.erase("password");
    refresh.emplace("refresh_token", first["refresh_token"].get<std::string>());
    const json again = Post(refresh);
    EXPECT_EQ(again["account_id_str"], first["account_id_str"]);
    EXPECT_NE(again["jwt"], first["jwt"]);
    refresh.find("refresh_token")->second = "rt-unknown";
    EXPECT_EQ(Post(refresh)["error_code"], 6018);

    // Each account token names the account at the gateway and at the anti-addiction service.
    const std::string jwt = again["jwt"];
    ASSERT_TRUE(set_->GatewayAccountOf(jwt));
    EXPECT_EQ(set_->GatewayAccountOf(jwt)->accountId, first["account_id_str"]);
    auto anti = ClientFor(set_->Server("antiaddiction"), "");
    const std::string query = "/account/idcard/authentication?client_id=g:1&account_id=" +
                              first["account_id_str"].get<std::string>();
    auto real = anti->Get(query, {{"Authorization", "Bearer " + jwt}});
    ASSERT_TRUE(real);
    EXPECT_EQ(json::parse(real->body)["is_adult"], true);
    EXPECT_EQ(anti->Get(query, {{"Authorization", "Bearer nope"}})->status, 401);
    auto tokens = ClientFor(set_->Server("auth2"), "");
    auto refreshed = tokens->Get("/refresh/token?client_id=g:1&scopes=auth", {{"Authorization", "Bearer " + jwt}});
    ASSERT_TRUE(refreshed);
    EXPECT_TRUE(json::parse(refreshed->body)["jwt"].is_string());
    EXPECT_EQ(tokens->Get("/refresh/token?client_id=g:1&scopes=auth")->status, 401);
}

TEST_F(AuthServiceTest, GuestsRegisterThroughTheirOwnPathAndScriptedAccountsRefuse) {
    auto client = ClientFor(set_->Server("auth2"), "");
    httplib::Params guest = {{"client_id", "g:1"}, {"client_key", "k"},   {"device_id", "d"}, {"user", "u@g"},
                             {"password", "123456"}, {"scope", "auth"}, {"udid", "u"},     {"bundle_id", "b"}};
    auto res = client->Post("/authorize/anonymous?client_id=g:1", guest);
    ASSERT_TRUE(res);
    EXPECT_TRUE(json::parse(res->body)["jwt"].is_string());
    EXPECT_EQ(Post(Form("anonymous:u@g", "123456"))["account_name"], "anonymous:u@g");
    guest.erase("client_key");
    EXPECT_EQ(client->Post("/authorize/anonymous?client_id=g:1", guest)->status, 400);

    for (const int code : {5005, 5006, 6014, 6018, 9006, 9011}) {
        set_->SetAuthAccount({.user = "phone:" + std::to_string(code), .errorCode = code});
        EXPECT_EQ(Post(Form("phone:" + std::to_string(code), "p"))["error_code"], code);
    }
}

}  // namespace
}  // namespace Host::Testing::Services
