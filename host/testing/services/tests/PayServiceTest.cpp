// The loopback pay service: its order model (create, the unpaid list, cancel, honour), the bearer
// and fields it checks, and the answers scripted per order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/testing/services/ServiceSet.h"
#include "host/testing/services/tests/TestClient.h"

namespace Host::Testing::Services {
namespace {

using nlohmann::json;

class PayServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_ = StartPlainSet("loopback-test-key");
        ASSERT_TRUE(set_);
        set_->SetGatewayAccount("account-token", {"a1", "bob", {{"c1", "s1", "Ann", "3"}}, "char-1"});
        client_ = ClientFor(set_->Server("pay2"), "");
        client_->set_bearer_token_auth("char-1");
    }
    // The reply's status and body as JSON (null for a body that is not).
    std::pair<int, json> Post(const std::string& path, const httplib::Params& form) {
        auto res = client_->Post(path + "?client_id=g:1", form);
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    std::pair<int, json> Get(const std::string& pathAndQuery) {
        auto res = client_->Get(pathAndQuery);
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    std::string Create(const std::string& provider) {
        const auto [status, reply] = Post("/clientorder/create", {{"client_id", "g:1"},
                                                                  {"account_id", "a1"},
                                                                  {"server_id", "s1"},
                                                                  {"provider", provider},
                                                                  {"pay_token", ""},
                                                                  {"product_id", "gem"},
                                                                  {"cp_product", "cp_gem"}});
        EXPECT_EQ(status, 200);
        return reply.value("order_id", "");
    }
    httplib::Params Honour(const std::string& payToken) {
        return {{"client_id", "g:1"}, {"provider", "gplay"},    {"pay_token", payToken}, {"product_id", "gem"},
                {"quantity", "1"},    {"cp_product", "cp_gem"}, {"ext_info", ""},        {"payload", ""}};
    }
    std::unique_ptr<ServiceSet> set_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(PayServiceTest, OrdersAreCreatedListedCancelledAndHonoured) {
    const std::string first = Create("gplay");
    const std::string second = Create("gplay");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    const std::string unpaid = "/unpaid/clientorder?client_id=g:1&account_id=a1&server_id=s1&provider=gplay";
    EXPECT_EQ(Get(unpaid).second["order_list"].size(), 2u);
    EXPECT_EQ(Get("/unpaid/clientorder?client_id=g:1&account_id=a2&server_id=s1&provider=gplay").second["order_list"],
              json::array());

    EXPECT_EQ(Post("/cancel/clientorder", {{"order_id", first}, {"reason", "gone"}}).second["success"], true);
    EXPECT_EQ(Post("/cancel/clientorder", {{"order_id", "po404"}, {"reason", ""}}).second["success"], false);
    EXPECT_EQ(set_->PayOrderOf(first)->state, "cancelled");
    EXPECT_EQ(set_->PayOrderOf(first)->cancelReason, "gone");

    // The store's pay token names the order in its verification.
    ASSERT_TRUE(set_->SetPayToken(second, "store-token"));
    EXPECT_EQ(Get("/wxpay/order?client_id=g:1&out_trade_no=" + second).second["trade_state"], "NOTPAY");
    const auto [status, reply] = Post("/order/honour/ext", Honour("store-token"));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(reply["error_code"], "0");
    EXPECT_EQ(reply["need_remove_order"], "true");
    EXPECT_EQ(set_->PayOrderOf(second)->state, "honoured");
    EXPECT_EQ(Get("/wxpay/order?client_id=g:1&out_trade_no=" + second).second["trade_state"], "SUCCESS");
    const auto list = Get(unpaid).second["order_list"];
    EXPECT_EQ(list, json::array());
    // Without a pay token the verification is refused.
    EXPECT_EQ(Post("/order/honour/ext", Honour("")).second["error_code"], "5001");
}

TEST_F(PayServiceTest, TheBearerTheClientAndTheFieldsAreChecked) {
    EXPECT_EQ(Get("/info?client_id=g:1").first, 200);
    EXPECT_EQ(Get("/info").first, 400);
    EXPECT_EQ(Post("/order/exception/upload", {{"provider", "gplay"}}).first, 400);
    EXPECT_EQ(
        Post("/order/payment/state/upload", {{"pay_status", "1"}, {"client_order_id", "po1"}, {"channel_order_id", ""}})
            .first,
        200);
    client_->set_bearer_token_auth("forged");
    EXPECT_EQ(Get("/status?client_id=g:1").first, 401);
    EXPECT_EQ(Post("/order/exception/upload", {{"provider", "gplay"}, {"exception_payload", "{}"}}).first, 401);
}

TEST_F(PayServiceTest, VerificationsAnswerAsScriptedPerOrderThenAsTheServiceDoes) {
    set_->ScriptPayOrder("po1", {{PayAnswer::Kind::ErrorCode, "5004"},
                                 {PayAnswer::Kind::NotJson},
                                 {PayAnswer::Kind::Drop},
                                 {PayAnswer::Kind::ErrorCode, "5017", "true"}});
    const httplib::Params form = {{"provider", "gplay"}, {"order_id", "po1"}, {"iap_info", "iap_data=x&signature=y"}};
    const std::string path = "/order/honour/ext/without/paytoken";
    // Another order is not scripted.
    EXPECT_EQ(Post(path, {{"provider", "gplay"}, {"order_id", "po2"}, {"iap_info", "i"}}).second["error_code"], "0");
    EXPECT_EQ(Post(path, form).second["error_code"], "5004");
    const auto notJson = Post(path, form);
    EXPECT_EQ(notJson.first, 200);
    EXPECT_TRUE(notJson.second.is_discarded());
    EXPECT_EQ(Post(path, form).first, 0);  // dropped
    const auto last = Post(path, form).second;
    EXPECT_EQ(last["error_code"], "5017");
    EXPECT_EQ(last["need_remove_order"], "true");
    EXPECT_EQ(Post(path, form).second["error_code"], "0");
    // The order of a verify request can also be named by its payload.
    set_->ScriptPayOrder("po3", {{PayAnswer::Kind::ErrorCode, "5004"}});
    auto byPayload = Honour("t");
    byPayload.erase("payload");
    byPayload.emplace("payload", R"({"order_id":"po3"})");
    EXPECT_EQ(Post("/order/honour/ext", byPayload).second["error_code"], "5004");
    EXPECT_EQ(set_->Server("pay2").Requests(path).size(), 6u);
}

}  // namespace
}  // namespace Host::Testing::Services
