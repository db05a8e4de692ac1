// The PayPal store channel: init with the configured client, the pay service's product list, the
// purchase request, and the paid and failed answers.
#include "services/Runtime/Pay/PaypalPay.h"

#include "host/base/CaughtException.h"
#include "host/base/Guid.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Pay/PayConfig.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using nlohmann::ordered_json;
using Platform::Android::FromValue;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;
using StoreChannel::Log;
using StoreChannel::TextOrNull;
using Code = SDKPayV3ErrorCode;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &PaypalPay::BootstrapInit);

}  // namespace

void PaypalPay::BootstrapInit() {
    if (!SDKPayV3Proxy::P(Provider::PAYPAL)) SDKPayV3Proxy::Register(std::make_shared<PaypalPay>(Provider::PAYPAL));
}

JavaObject PaypalPay::AndroidPaypalJavaObject() {
    std::lock_guard lock(_mutex);
    return StoreChannel::KeptObject(_androidJavaObject, kClassName, "paypal");
}

JavaObject PaypalPay::AndroidApplication() {
    const JavaObject activity = _androidMainActivity.Get();
    return activity.IsNull() ? JavaObject() : activity.Call<JavaObject>("getApplication");
}

void PaypalPay::DoInitCallback(Code code, const std::string& message, Host::Any data) {
    InitCallBack callBack;
    {
        std::lock_guard lock(_mutex);
        callBack = _initCallBack;
    }
    try {
        if (callBack) callBack(code, message, std::move(data));
    } catch (...) {
        Log("Exception do paypal init callback.e=" + Host::CaughtException::Current().message);
    }
}

std::string PaypalPay::InitText() const {
    std::lock_guard lock(_mutex);
    return StoreChannel::Dump(ordered_json{{"clientId", _clientId},
                                           {"returnUrl", "paypal://return"},
                                           {"secret", _secret},
                                           {"environment", _payPalEnv},
                                           {"currencyCode", "usd"},
                                           {"userAction", "PAY_NOW"}});
}

void PaypalPay::Init(InitCallBack callBack, const Host::Any&) {
    const auto config = Utils::GlobalUtil::Slots()->sPayConfig.Get();
    const std::string env =
        config && !config->GetPayEnv().empty() ? config->GetPayEnv() : PayConfig::PayEnv::PaypalEnvLive;
    const std::string clientId = config ? config->PaypalClientId : std::string();
    const std::string secret = config ? config->PaypalSecret : std::string();
    // Each check answers with its line: an Init that is never answered leaves the app waiting.
    const char* missing = Host::TextUtil::IsNullOrWhiteSpace(env)        ? "Fail init paypal while env invalid."
                          : Host::TextUtil::IsNullOrWhiteSpace(clientId) ? "Fail init paypal while clientId invalid."
                          : Host::TextUtil::IsNullOrWhiteSpace(secret)   ? "Fail init paypal while secret invalid."
                                                                         : nullptr;
    if (missing) {
        Log(missing);
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, missing, std::string());
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _payPalEnv = env;
        _clientId = clientId;
        _secret = secret;
    }
    Log("VYN=>Paypal init.");
    {
        std::lock_guard lock(_mutex);
        _initCallBack = std::move(callBack);
    }
    AndroidPlatformInit();
    Log("VYN<=Paypal init");
}

void PaypalPay::AndroidPlatformInit() {
    Log("VYN=>Paypal init android platform.");
    try {
        const JavaObject android = AndroidPaypalJavaObject();
        if (android.IsNull()) throw std::runtime_error("the Android paypal object cannot be made");
        const bool succeed = android.Call<bool>("init", AndroidApplication(), InitText());
        Log(std::string("VYN=>Paypal init finish android platform.succeed=") + (succeed ? "True" : "False"));
        // The Android side's refusal is a failure, not a success to report.
        if (succeed)
            DoInitCallback(Code::IAS_SUCCESS, "Initial android paypal succeed.", std::string());
        else
            DoInitCallback(Code::IAS_ERROR_UNKNOWN_ERROR, "Initial android paypal failed.", std::string());
    } catch (...) {
        const std::string e = Host::CaughtException::Current().message;
        Log("VYN=>Paypal init android platform  ex:" + e);
        DoInitCallback(Code::IAS_ERROR_UNKNOWN_ERROR, " Initial android paypal exception." + e, std::string());
    }
}

void PaypalPay::ProductList(const std::vector<std::string>&, GetProductListCallBack callBack, const Host::Any&) {
    StoreChannel::PayServiceProductList("Paypal", Provider::PAYPAL, std::move(callBack));
}

std::string PaypalPay::PurchaseRequest(const BuyItemInfo& info, const std::string& orderID,
                                       const std::optional<std::string>& storeOrderId) const {
    std::lock_guard lock(_mutex);
    return StoreChannel::Dump(ordered_json{{"orderId", TextOrNull(storeOrderId)},
                                           {"sdkOrderId", orderID},
                                           {"clientId", _clientId},
                                           {"secret", _secret},
                                           {"debug", Utils::LogUtil::GetInternalLogEnable()},
                                           {"customRandomId", Host::Guid::NewGuid().ToString('N')},
                                           {"price", info.Price},
                                           {"priceCurrency", info.Currency},
                                           {"productName", info.ProductName},
                                           {"description", info.ProductID},
                                           {"quantity", info.Quantity}});
}

void PaypalPay::Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack, const Host::Any&) {
    const JavaObject android = AndroidPaypalJavaObject();
    if (android.IsNull()) {
        Log("VYN=>Paypal Fail buy item with android paypal while none initialed?");
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, "None initialed.", Host::Any());
        return;
    }
    const ordered_json prepay = StoreChannel::ParseObject(info.PrepayInfo);
    const std::optional<std::string> storeOrderId = StoreChannel::MemberText(prepay, "id");
    Log("VYN=>Paypal start Buy Info:" + ordered_json(info.ToString()).dump() +
        " thirdOrderId=" + storeOrderId.value_or(""));
    const std::string request = PurchaseRequest(info, orderID, storeOrderId);
    ordered_json shown = StoreChannel::ParseObject(request);
    shown.erase("secret");
    Log("VYN=>Paypal to call native buy " + StoreChannel::Dump(shown));

    auto listener = std::make_shared<JavaProxy>(kPurchaseListener);
    listener->On("OnFinish", [callBack](const std::vector<Value>& args) -> Value {
        const bool succeed = FromValue<bool>(args.at(0));
        StoreChannel::FinishArgs finish = StoreChannel::ReadFinishArgs(args);
        std::string& errorInfo = finish.errorInfo;
        const ordered_json& sent = finish.sent;
        std::string& response = finish.response;
        Log(std::string("Native paypal callback.") + (succeed ? "True" : "False") + " " + errorInfo);
        if (!succeed) {
            const std::string text = "Fail buy item with paypal. " + errorInfo;
            Log(text);
            if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, text, Host::Any());
            return {};
        }
        StoreChannel::AnswerPaid(
            Provider::PAYPAL,
            StoreChannel::Dump(ordered_json{{"order_id", TextOrNull(StoreChannel::MemberText(sent, "sdkOrderId"))},
                                            {"product_id", TextOrNull(StoreChannel::MemberText(sent, "productName"))}}),
            callBack, std::move(errorInfo), std::move(response));
        return {};
    });
    StoreChannel::CallBuyItem(android, request, listener, "VYN=>Paypal Exception buy item.e=", callBack);
}

void PaypalPay::ConsumeProduct(const std::string&, const std::string&, const Host::Any&) {
    Log("VYN=>Paypal ConsumeProduct");
}

std::string PaypalPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) {
    Log("VYN=>Paypal start create payload");
    if (jsonParam.empty()) return {};
    std::string env;
    {
        std::lock_guard lock(_mutex);
        env = _payPalEnv;
    }
    const std::string text =
        StoreChannel::TransactionPayloadText("client_order_id", info, StoreChannel::ParseObject(jsonParam), env);
    Log("Paypal CreatePayload " + text);
    return StoreChannel::Payload(text);
}

}  // namespace Vyn
