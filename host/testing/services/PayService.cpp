// The pay service: a small order model (create, the unpaid list, cancel, honour), the server's
// facts, the exception and payment-state uploads and the WeChat order query. Every request must
// carry a character token the gateway issued as bearer and "client_id" in its query; each checks
// the fields it needs. Verifications answer as scripted per order first, then as the service does:
// verified and settled.
#include <nlohmann/json.hpp>

#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::json;

Reply JsonAnswer(const json& value, int status = 200) {
    return Reply{status, value.dump(), "application/json"};
}

// A field of the form, else of the query; "" when absent.
std::string Field(const RecordedRequest& request, std::string_view name) {
    if (auto value = FieldValue(request.form, name)) return *value;
    return request.Query(name).value_or("");
}

std::string Required(const RecordedRequest& request, std::string_view name) {
    const bool sent = FieldValue(request.form, name) || request.Query(name);
    if (!sent) throw BadRequest("missing field '" + std::string(name) + "'");
    return Field(request, name);
}

std::string Filled(const RecordedRequest& request, std::string_view name) {
    std::string value = Required(request, name);
    if (value.empty()) throw BadRequest("empty field '" + std::string(name) + "'");
    return value;
}

Reply Scripted(const PayAnswer& answer) {
    switch (answer.kind) {
        case PayAnswer::Kind::Drop: {
            Reply dropped;
            dropped.closeConnection = true;
            return dropped;
        }
        case PayAnswer::Kind::NotJson: return Reply{200, "<html>busy</html>", "text/html"};
        case PayAnswer::Kind::Unavailable: return Reply{503, "<html>unavailable</html>", "text/html"};
        case PayAnswer::Kind::ErrorCode: break;
    }
    json reply = {{"error_code", answer.errorCode}, {"error_msg", "scripted " + answer.errorCode}};
    if (!answer.needRemoveOrder.empty()) reply["need_remove_order"] = answer.needRemoveOrder;
    return JsonAnswer(reply);
}

}  // namespace

void ServiceSet::ScriptPayOrder(const std::string& orderId, std::vector<PayAnswer> answers) {
    std::lock_guard lock(mutex_);
    payScripts_[orderId] = std::move(answers);
}

std::optional<PayOrder> ServiceSet::PayOrderOf(const std::string& orderId) const {
    std::lock_guard lock(mutex_);
    const auto it = payOrders_.find(orderId);
    if (it == payOrders_.end()) return std::nullopt;
    return it->second;
}

bool ServiceSet::SetPayToken(const std::string& orderId, const std::string& payToken) {
    std::lock_guard lock(mutex_);
    const auto it = payOrders_.find(orderId);
    if (it == payOrders_.end()) return false;
    it->second.payToken = payToken;
    return true;
}

void ServiceSet::ScriptTradeStates(const std::string& orderId, std::vector<std::string> states) {
    std::lock_guard lock(mutex_);
    tradeStateScripts_[orderId] = std::move(states);
}

void ServiceSet::AddPay(ServiceServer& server) {
    // Runs `answer` under the set's lock once the request's bearer is a character token the
    // gateway issued and its query names the client; 401 otherwise.
    auto authorized = [this](auto answer) {
        return [this, answer](const RecordedRequest& request) {
            const auto clientId = request.Query("client_id");
            if (!clientId || clientId->empty()) throw BadRequest("missing query field 'client_id'");
            const std::string token = request.Bearer();
            std::lock_guard lock(mutex_);
            bool known = false;
            for (const auto& [accountToken, account] : gatewayAccounts_)
                known = known || (!token.empty() && account.characterToken == token);
            if (!known) return JsonAnswer({{"error_code", 401}, {"error_msg", "the bearer token is not known"}}, 401);
            return answer(request);
        };
    };
    // The order a verification names (see ScriptPayOrder); "" for none. Under the lock.
    auto orderOf = [this](const RecordedRequest& request) {
        if (auto id = FieldValue(request.form, "order_id"); id && !id->empty()) return *id;
        const std::string payToken = Field(request, "pay_token");
        for (const auto& [id, order] : payOrders_)
            if (!payToken.empty() && order.payToken == payToken) return id;
        const json payload = json::parse(Field(request, "payload"), nullptr, false);
        if (payload.is_object() && payload.contains("order_id") && payload["order_id"].is_string())
            return payload["order_id"].get<std::string>();
        return std::string();
    };
    // The next scripted answer of the order, none when its script is used up. Under the lock.
    auto takeScript = [this](const std::string& orderId) -> std::optional<PayAnswer> {
        const auto it = payScripts_.find(orderId);
        if (it == payScripts_.end() || it->second.empty()) return std::nullopt;
        PayAnswer answer = it->second.front();
        it->second.erase(it->second.begin());
        return answer;
    };
    auto honour = [this](const std::string& orderId) {
        if (auto it = payOrders_.find(orderId); it != payOrders_.end()) it->second.state = "honoured";
    };

    server.On("GET", "/info", authorized([](const RecordedRequest&) {
                  return JsonAnswer({{"service", "pay"}, {"version", "1"}});
              }));
    server.On("GET", "/status", authorized([](const RecordedRequest&) { return JsonAnswer({{"status", "ok"}}); }));
    server.On("GET", "/buylist", authorized([](const RecordedRequest& request) {
                  Required(request, "provider");
                  return JsonAnswer({{"buy_list", json::array()}, {"subscription_buy_list", json::array()}});
              }));
    server.On("POST", "/clientorder/create", authorized([this](const RecordedRequest& request) {
                  PayOrder order;
                  order.provider = Filled(request, "provider");
                  order.productId = Required(request, "product_id");
                  order.cpProduct = Required(request, "cp_product");
                  if (order.productId.empty() && order.cpProduct.empty())
                      throw BadRequest("product_id or cp_product is required");
                  order.accountId = Field(request, "account_id");
                  order.serverId = Field(request, "server_id");
                  order.characterId = Field(request, "character_id");
                  order.payToken = Field(request, "pay_token");
                  order.orderId = "po" + std::to_string(nextPayOrder_++);
                  payOrders_[order.orderId] = order;
                  // What the store-side order of a provider that needs one looks like.
                  json prepay = "";
                  if (order.provider == "alipayv2")
                      prepay = {{"order_id", "ali." + order.orderId}, {"signed_data", "signed." + order.orderId}};
                  else if (order.provider == "paypal")
                      prepay = {{"id", "PAYPAL." + order.orderId}};
                  else if (order.provider == "weixin")
                      prepay = {{"partnerid", "mch-test"}, {"prepayid", "wx." + order.orderId}};
                  return JsonAnswer({{"order_id", order.orderId},
                                     {"payment_url", Server("pay2h5").Url("/pay?order_id=" + order.orderId)},
                                     {"prepay_info", prepay},
                                     {"order_uuid", "uuid-" + order.orderId},
                                     {"error_msg", ""}});
              }));
    server.On("GET", "/unpaid/clientorder", authorized([this](const RecordedRequest& request) {
                  const std::string account = Required(request, "account_id");
                  const std::string serverId = Required(request, "server_id");
                  const std::string provider = Required(request, "provider");
                  json list = json::array();
                  for (const auto& [id, order] : payOrders_) {
                      if (order.state != "unpaid") continue;
                      if ((!account.empty() && order.accountId != account) ||
                          (!serverId.empty() && order.serverId != serverId) ||
                          (!provider.empty() && order.provider != provider))
                          continue;
                      list.push_back({{"order_id", id}, {"cp_product", order.cpProduct}});
                  }
                  return JsonAnswer({{"order_list", list}});
              }));
    server.On("POST", "/cancel/clientorder", authorized([this](const RecordedRequest& request) {
                  const std::string id = Filled(request, "order_id");
                  const std::string reason = Required(request, "reason");
                  const auto it = payOrders_.find(id);
                  if (it == payOrders_.end()) return JsonAnswer({{"success", false}, {"error_msg", "no such order"}});
                  if (it->second.state == "unpaid") {
                      it->second.state = "cancelled";
                      it->second.cancelReason = reason;
                  }
                  return JsonAnswer({{"success", true}});
              }));
    server.On("POST", "/order/honour/ext", authorized([=](const RecordedRequest& request) {
                  for (const char* name :
                       {"provider", "pay_token", "product_id", "quantity", "cp_product", "ext_info", "payload"})
                      Required(request, name);
                  if (Field(request, "provider").empty()) throw BadRequest("empty field 'provider'");
                  const std::string orderId = orderOf(request);
                  if (auto answer = takeScript(orderId)) return Scripted(*answer);
                  if (Field(request, "pay_token").empty())
                      return JsonAnswer({{"error_code", "5001"}, {"error_msg", "pay_token is required"}});
                  honour(orderId);
                  return JsonAnswer({{"error_code", "0"}, {"error_msg", ""}, {"need_remove_order", "true"}});
              }));
    server.On("POST", "/order/honour/ext/without/paytoken", authorized([=](const RecordedRequest& request) {
                  Filled(request, "provider");
                  const std::string orderId = Filled(request, "order_id");
                  Filled(request, "iap_info");
                  if (auto answer = takeScript(orderId)) return Scripted(*answer);
                  honour(orderId);
                  return JsonAnswer({{"error_code", "0"}, {"error_msg", ""}, {"need_remove_order", "true"}});
              }));
    server.On("POST", "/order/exception/upload", authorized([](const RecordedRequest& request) {
                  Filled(request, "provider");
                  Required(request, "exception_payload");
                  return JsonAnswer({{"success", true}});
              }));
    server.On("POST", "/order/payment/state/upload", authorized([](const RecordedRequest& request) {
                  Filled(request, "pay_status");
                  Required(request, "client_order_id");
                  Required(request, "channel_order_id");
                  return JsonAnswer({{"success", true}});
              }));
    server.On("GET", "/wxpay/order", authorized([this](const RecordedRequest& request) {
                  const std::string id = Filled(request, "out_trade_no");
                  if (auto script = tradeStateScripts_.find(id);
                      script != tradeStateScripts_.end() && !script->second.empty()) {
                      const std::string state = script->second.front();
                      script->second.erase(script->second.begin());
                      if (state.empty()) return JsonAnswer({{"out_trade_no", id}});
                      return JsonAnswer({{"trade_state", state}});
                  }
                  const auto it = payOrders_.find(id);
                  const bool paid = it != payOrders_.end() && it->second.state == "honoured";
                  return JsonAnswer({{"trade_state", paid ? "SUCCESS" : "NOTPAY"}});
              }));
}

}  // namespace Host::Testing::Services
