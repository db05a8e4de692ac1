// The Google Play channel's completed purchases: the record of a store purchase, the channel's
// completed-payment file, the verification pass and its payload, and consuming or acknowledging.
#include <exception>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Pay/SDKPayGplayProxy.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn {

namespace {

using Platform::Android::JavaObject;
using Json = nlohmann::ordered_json;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

void CallbackLog(const std::string& action, const std::string& code, const std::string& message) {
    if (auto upload = Utils::UploadLogUtil::Instance()) upload->UploadCallback(action, code, message, "gplay");
}

std::string Path() {
    return Utils::GlobalUtil::Slots()->sGplayCompletePaymentPath.Get();
}

// A member of a JSON object as text ("" when missing, null or not an object); other values as JSON.
std::string Member(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

Json ParseObject(const std::string& text) {
    Json json = Json::parse(text, nullptr, false);
    return json.is_object() ? json : Json::object();
}

std::string Value(const PaymentRecord& record, const char* key) {
    const std::string* value = CompletePaymentCodec::Find(record, key);
    return value ? *value : std::string();
}

std::string RecordJson(const PaymentRecord& record) {
    Json json = Json::object();
    for (const auto& [key, value] : record) json[key] = value;
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

PaymentRecord SDKPayGplayProxy::PurchaseRecord(const JavaObject& purchase, std::int32_t index, std::int32_t count,
                                               const char* caller, bool withGoodsType) {
    std::string productId, token, signature, iapData, state = "0", acknowledged = "False";
    std::optional<std::string> accountId, profileId;
    if (purchase) {
        const auto products = purchase.Call<std::vector<std::string>>("getProducts");
        if (!products.empty()) productId = products[0];
        token = purchase.Call<std::string>("getPurchaseToken");
        state = std::to_string(purchase.Call<std::int32_t>("getPurchaseState"));
        signature = purchase.Call<std::string>("getSignature");
        acknowledged = purchase.Call<bool>("isAcknowledged") ? "True" : "False";
        iapData = purchase.Call<std::string>("getOriginalJson");
        if (const auto ids = purchase.Call<JavaObject>("getAccountIdentifiers")) {
            accountId = ids.Call<std::optional<std::string>>("getObfuscatedAccountId");
            profileId = ids.Call<std::optional<std::string>>("getObfuscatedProfileId");
        }
    }
    if (Host::TextUtil::IsNullOrWhiteSpace(profileId.value_or("")) ||
        Host::TextUtil::IsNullOrWhiteSpace(accountId.value_or("")))
        CallbackLog("channel_buy_result", "IAS_ERROR_UNKNOWN_ERROR",
                    Host::Format(std::string("GetObfuscatedProfileId is null. ") + caller +
                                     ". index={0}/{1} AccountId={2} iap_data={3}",
                                 index, count, accountId.value_or(""), iapData));
    // "account|character|server", as the flow was launched with.
    std::string account, character, server;
    if (accountId) {
        const auto parts = Host::TextUtil::Split(*accountId, U'|');
        if (parts.size() >= 3) {
            account = parts[0];
            character = parts[1];
            server = parts[2];
        }
    }
    PaymentRecord record{{"product_id", productId},
                         {"order_id", profileId.value_or("")},
                         {"reason", ""},
                         {"purchase_token", token},
                         {"purchase_state", state},
                         {"signature", Utils::CommonUtil::UrlEncode(signature)},
                         {"iap_data", iapData},
                         {"character_id", character},
                         {"account_id", account},
                         {"server_id", server}};
    if (withGoodsType) {
        // The last entry of the latest all-products query that names the product decides.
        std::string goodsType;
        std::lock_guard lock(_mutex);
        if (_globalProductList)
            for (const Json& entry : *_globalProductList)
                if (entry.is_object() && entry.contains("product_id") && entry["product_id"].is_string() &&
                    entry["product_id"].get<std::string>() == productId)
                    goodsType = Member(entry, "goods_type");
        record.emplace_back("goods_type", goodsType);
    }
    record.emplace_back("isAcknowledged", acknowledged);
    return record;
}

void SDKPayGplayProxy::HandlePayResultSuccess(const JavaObject& purchases, const std::string& callFrom) {
    Log("VYN=>GPay HandlePayResultSuccess start.");
    std::vector<PaymentRecord> records;
    try {
        const std::int32_t n = purchases ? purchases.Call<std::int32_t>("size") : -1;
        for (std::int32_t i = 0; i < n; ++i) {
            PaymentRecord record =
                PurchaseRecord(purchases.Call<JavaObject>("get", i), i, n, "HandlePayResultSuccess", true);
            // At once, before the pay service has seen it: the record keeps it verifiable. A record
            // that could not be kept leaves the purchase with the store until it is verified.
            if (StoreChannel::KeepRecord(Path(), record))
                NativeConsumePurchase(Value(record, "goods_type"), Value(record, "isAcknowledged"),
                                      Value(record, "purchase_state"), Value(record, "purchase_token"));
            records.push_back(std::move(record));
        }
    } catch (const std::exception& e) {
        Log(std::string("VYN<=GPay HandlePayResultSuccess e:") + e.what());
    }
    GplayVerifyOrder(records, callFrom);
    Log("VYN<=GPay HandlePayResultSuccess finish.");
}

void SDKPayGplayProxy::GplayVerifyOrder(const std::vector<PaymentRecord>& records, const std::string& callFrom) {
    Log("VYN=>GPay GplayVerifyOrder start.");
    if (records.empty()) {
        Log("VYN=>GPay GplayVerifyOrder...return");
        return;
    }
    for (const PaymentRecord& record : records) {
        const Json iap = ParseObject(Value(record, "iap_data"));
        const std::string googleOrderId = Member(iap, "orderId");
        const std::string profileId = Member(iap, "obfuscatedProfileId");
        if (googleOrderId.rfind("GPA.", 0) != 0 || profileId.empty()) {
            // Not a purchase of the store's own form, or not one this channel launched.
            DeleteCompletePayment(record);
            continue;
        }
        if (SDKPayV3::IsVerifyRetrying(Value(record, "order_id"))) {
            Log("VYN=>GPay GplayVerifyOrder skip the order waiting for its retry." + googleOrderId);
            continue;
        }
        Post([json = RecordJson(record), googleOrderId, callFrom](SDKPayGplayProxy&) {
            Log("VYN=>GPay GplayVerifyOrder To handle verify order." + googleOrderId);
            auto headers = std::make_shared<SDKPayV3::Params>();
            (*headers)["verifyFrom"] = callFrom;
            SDKPayV3::HandleVerifyOrder(json, Provider::GOOGLE_PAY, nullptr, headers);
        });
    }
    Log("VYN<=GPay GplayVerifyOrder finish.");
}

bool SDKPayGplayProxy::SaveCompletePayment(const PaymentRecord& record) {
    // The facade's store keeps an unreadable file as "<name>.bad" rather than writing over it.
    return SDKPayV3::SaveCompletePayment(Path(), record);
}

void SDKPayGplayProxy::DeleteCompletePayment(const PaymentRecord& record) {
    Log("VYN=>GPay DeleteCompletePayment");
    const auto list = DeserializeObject();
    if (!list || list->empty()) {
        Log("VYN=>GPay DeleteCompletePayment  error! local list is empty! return");
        return;
    }
    if (!CompletePaymentCodec::Find(record, "order_id")) {
        Log("VYN<=GPay DeleteCompletePayment e:the record has no order_id");
        return;
    }
    SDKPayV3::DeleteCompletePayment(Path(), record);
    Log("VYN<=GPay DeleteCompletePayment");
}

std::optional<std::vector<PaymentRecord>> SDKPayGplayProxy::DeserializeObject() {
    return SDKPayV3::DeserializeObject(Path());
}

void SDKPayGplayProxy::SerializeObject(const std::vector<PaymentRecord>* graph) {
    SDKPayV3::SerializeObject(Path(), graph);
}

std::string SDKPayGplayProxy::CreatePayload(const BuyItemInfo& /*info*/, const std::string& jsonParam) {
    return GooglePayload(jsonParam);
}

std::string SDKPayGplayProxy::GooglePayload(const std::string& jsonParam) {
    if (Host::TextUtil::IsNullOrWhiteSpace(jsonParam)) return {};
    const Json json = ParseObject(jsonParam);
    const std::string text = "client_order_id=" + Member(json, "order_id") + "&for_user=" + Member(json, "account_id") +
                             "&server_id=" + Member(json, "server_id") + "&product_id=" + Member(json, "product_id") +
                             "&env=&iap_data=" + Member(json, "iap_data") + "&signature=" + Member(json, "signature");
    return Utils::CommonUtil::EncodeBase64(text).value_or("");
}

void SDKPayGplayProxy::ConsumeProduct(const std::string& /*productID*/, const std::string& vynOrderID,
                                      const Host::Any& extensions) {
    Log("VYN=>GPay ConsumeProduct");
    if (const auto* text = Host::As<std::string>(extensions)) {
        const Json json = ParseObject(*text);
        const std::string token = Member(json, "purchase_token");
        const std::string goodsType = Member(json, "goods_type");
        const std::string state = Member(json, "purchase_state");
        const std::string acknowledged = Member(json, "isAcknowledged");
        Log("VYN=>GPay ConsumeProduct goodsType=" + goodsType + ", purchase_state=" + state +
            ", isAcknowledged=" + acknowledged);
        if (token.size() > 1) NativeConsumePurchase(goodsType, acknowledged, state, token);
    }
    const auto list = DeserializeObject();
    if (list && !list->empty())
        SDKPayV3::DeleteCompletePayment(Path(), PaymentRecord{{"order_id", vynOrderID}});
    else
        Host::Log::Warning("ConsumeProduct local list is empty!");
    Log("VYN<=GPay ConsumeProduct");
}

void SDKPayGplayProxy::NativeConsumePurchase(const std::optional<std::string>& goods_type,
                                             const std::string& isAcknowledged, const std::string& purchaseState,
                                             const std::string& purchaseToken) {
    Log("VYN=>GPay NativeConsume goods_type=" + goods_type.value_or("") + ", isAcknowledged=" + isAcknowledged +
        ", purchaseState=" + purchaseState);
    const std::string type = Host::TextUtil::ToLowerInvariant(Host::TextUtil::Trim(goods_type.value_or("")));
    if (type.empty()) {
        consumePurchase(purchaseToken);
    } else if (type != "subscription") {
        consumePurchase(purchaseToken);
        return;
    }
    if (purchaseState == "1" && !isAcknowledged.empty() && Host::TextUtil::ToLowerInvariant(isAcknowledged) != "true")
        acknowledgedPurchase(purchaseToken);
}

void SDKPayGplayProxy::consumePurchase(const std::string& purchaseToken) {
    Log("VYN=>GPay NativeConsumePurchase");
    if (const auto pay = GetGooglePay()) pay->ConsumeAsync(purchaseToken, mConsumeResponseListener());
}

void SDKPayGplayProxy::acknowledgedPurchase(const std::string& purchaseToken) {
    if (const auto pay = GetGooglePay())
        pay->AcknowledgePurchase(purchaseToken, mAcknowledgePurchaseResponseListener());
}

namespace {

// The store's answer to a consume or an acknowledge: logged, and a refusal reported.
void SettleAnswer(const JavaObject& billingResult, const char* name, const char* action) {
    try {
        if (!billingResult) {
            Log(std::string("VYN<=GPay ") + name + " billingResult is null");
            return;
        }
        const auto code = billingResult.Call<std::int32_t>("getResponseCode");
        const auto message = billingResult.Call<std::string>("getDebugMessage");
        Log(Host::Format(std::string("VYN=>GPay ") + name + " responseCode={0}, debugMessage={1}", code, message));
        if (code != 0) CallbackLog(action, std::to_string(code), message);
    } catch (...) {
        // Nothing depends on the answer: the record in the file is not touched by it.
    }
}

}  // namespace

Platform::Android::ProxyRef SDKPayGplayProxy::mConsumeResponseListener() {
    std::lock_guard lock(_mutex);
    if (!_consume_response_listener) {
        auto proxy =
            std::make_shared<Platform::Android::JavaProxy>("com.android.billingclient.api.ConsumeResponseListener");
        proxy->On("onConsumeResponse",
                  [](const std::vector<Platform::Android::Value>& args) -> Platform::Android::Value {
                      SettleAnswer(Platform::Android::FromValue<JavaObject>(args.at(0)), "onConsumeResponse",
                                   "channel_consume");
                      return {};
                  });
        _consume_response_listener = std::move(proxy);
    }
    return _consume_response_listener;
}

Platform::Android::ProxyRef SDKPayGplayProxy::mAcknowledgePurchaseResponseListener() {
    std::lock_guard lock(_mutex);
    if (!_acknowledgePurchaseResponseListener) {
        auto proxy = std::make_shared<Platform::Android::JavaProxy>(
            "com.android.billingclient.api.AcknowledgePurchaseResponseListener");
        proxy->On("onAcknowledgePurchaseResponse",
                  [](const std::vector<Platform::Android::Value>& args) -> Platform::Android::Value {
                      SettleAnswer(Platform::Android::FromValue<JavaObject>(args.at(0)),
                                   "onAcknowledgePurchaseResponse", "channel_acknowledge");
                      return {};
                  });
        _acknowledgePurchaseResponseListener = std::move(proxy);
    }
    return _acknowledgePurchaseResponseListener;
}

}  // namespace Vyn
