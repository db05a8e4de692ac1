// The Alipay store channel: init, the pay service's product list, the purchase request with the
// prepay information, and the paid, cancelled and failed answers.
#include "services/Runtime/Pay/AliPay.h"

#include "host/base/CaughtException.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Pay/PayConfig.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"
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
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &AliPay::BootstrapInit);

// The member as text when it holds a value; none when absent or null.
std::optional<std::string> ValueOf(const ordered_json& object, const std::string& key) {
    if (!object.is_object() || !object.contains(key) || object[key].is_null()) return std::nullopt;
    return StoreChannel::MemberText(object, key);
}

}  // namespace

void AliPay::BootstrapInit() {
    if (!SDKPayV3Proxy::P(Provider::ALIPAY)) SDKPayV3Proxy::Register(std::make_shared<AliPay>(Provider::ALIPAY));
}

JavaObject AliPay::GetAndroidAliSDKPay() {
    std::lock_guard lock(_mutex);
    return StoreChannel::KeptObject(_androidAliPay, kClassName, "ali pay");
}

std::string AliPay::InitText() const {
    std::lock_guard lock(_mutex);
    return StoreChannel::Dump(
        ordered_json{{"appId", TextOrNull(_appId)}, {"privateKey", TextOrNull(_privateKey)}, {"env", _aliPayEnv}});
}

void AliPay::Init(InitCallBack callBack, const Host::Any&) {
    Log("VYN=>Ali pay init.");
    const auto config = Utils::GlobalUtil::Slots()->sPayConfig.Get();
    {
        std::lock_guard lock(_mutex);
        _appId = config ? std::optional(config->AliPayAppId) : std::nullopt;
        _privateKey = config ? std::optional(config->AliPayPrivateKey) : std::nullopt;
        _aliPayEnv =
            config && !config->PayEnvironment.empty() ? config->PayEnvironment : PayConfig::PayEnv::AliPayOnline;
    }
    InitAliAndroidPlatform(std::move(callBack));
    Log("VYN<=Ali pay init");
}

void AliPay::InitAliAndroidPlatform(InitCallBack callBack) {
    Log("To init ali pay android platform.");
    const JavaObject android = GetAndroidAliSDKPay();
    if (android.IsNull()) {
        Log("Fail init ali pay android platform while android object invalid.");
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, "Android ali pay object invalid.", Host::Any());
        return;
    }
    auto listener = std::make_shared<JavaProxy>(kInitListener);
    listener->On("onSdkPayInitFinish", [callBack](const std::vector<Value>& args) -> Value {
        const int code = FromValue<int>(args.at(0));
        const std::string message = FromValue<std::string>(args.at(1));
        Log("Native Ali pay init callback." + std::to_string(code) + " " + message);
        if (!callBack) return {};
        VynThreadMgr::RunInMainThread([callBack, code, message] {
            callBack(code == 1 ? Code::IAS_SUCCESS : Code::IAS_ERROR_UNKNOWN_ERROR, message, std::string());
        });
        return {};
    });
    try {
        android.Call<bool>("init", InitText(), Platform::Android::ProxyRef(listener));
    } catch (...) {
        StoreChannel::AnswerCaught("Exception init ali pay android platform.e=", callBack, Host::Any());
    }
}

void AliPay::ProductList(const std::vector<std::string>&, GetProductListCallBack callBack, const Host::Any&) {
    StoreChannel::PayServiceProductList("Ali pay", Provider::ALIPAY, std::move(callBack));
}

std::string AliPay::PurchaseRequest(const BuyItemInfo& info, const std::string& orderID,
                                    const std::optional<std::string>& storeOrderId) {
    const ordered_json prepay = StoreChannel::ParseObject(info.PrepayInfo);
    ordered_json signedData = nullptr;
    if (prepay.is_object() && prepay.contains("signed_data"))
        signedData = StoreChannel::SafeGetString(prepay, "signed_data");
    return StoreChannel::Dump(ordered_json{{"orderId", TextOrNull(storeOrderId)},
                                           {"sdkOrderId", orderID},
                                           {"debug", Utils::LogUtil::GetInternalLogEnable()},
                                           {"price", info.Price},
                                           {"priceCurrency", info.Currency},
                                           {"productName", info.ProductName},
                                           {"productId", info.ProductID},
                                           {"description", info.ProductID},
                                           {"quantity", info.Quantity},
                                           {"signed_data", signedData}});
}

void AliPay::Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack, const Host::Any&) {
    const ordered_json prepay = StoreChannel::ParseObject(info.PrepayInfo);
    if (!prepay.is_object()) {
        Log("Fail buy item with ali while prepay info invalid?");
        if (callBack) callBack(Code::IAS_ERROR_MISSING_PARAMETER, "Prepay info invalid.", Host::Any());
        return;
    }
    Log("Ali pay start Buy Info:" + info.ProductName);
    const std::string request = PurchaseRequest(info, orderID, ValueOf(prepay, "order_id"));
    const JavaObject android = GetAndroidAliSDKPay();
    if (android.IsNull()) {
        Log("Fail buy item with ali while android native object invalid?");
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, "Android native object invalid.", Host::Any());
        return;
    }
    Log("To call android native buy item with ali pay.");
    auto listener = std::make_shared<JavaProxy>(kPurchaseListener);
    listener->On("onFinish", [callBack](const std::vector<Value>& args) -> Value {
        const int code = FromValue<int>(args.at(0));
        StoreChannel::FinishArgs finish = StoreChannel::ReadFinishArgs(args);
        std::string& errorInfo = finish.errorInfo;
        const ordered_json& sent = finish.sent;
        std::string& response = finish.response;
        Log("Native Ali pay buy item callback." + std::to_string(code) + " " + errorInfo);
        if (code == 1) {
            StoreChannel::AnswerPaid(
                Provider::ALIPAY,
                StoreChannel::Dump(ordered_json{{"order_id", StoreChannel::SafeGetString(sent, "sdkOrderId")},
                                                {"product_id", StoreChannel::SafeGetString(sent, "productId")}}),
                callBack, std::move(errorInfo), std::move(response));
            return {};
        }
        const std::string orderId = StoreChannel::SafeGetString(sent, "sdkOrderId");
        VynThreadMgr::RunInMainThread(
            [orderId, errorInfo] { SDKPayV3::HandleCancelOrder(orderId, errorInfo, nullptr); });
        const Code result = code == -1 ? Code::IAS_ERROR_PAYMENT_IS_CANCEL : Code::IAS_ERROR_UNKNOWN_ERROR;
        VynThreadMgr::RunInMainThread([callBack, result, errorInfo, response] {
            if (callBack) callBack(result, errorInfo, response);
        });
        return {};
    });
    StoreChannel::CallBuyItem(android, request, listener, "Exception buy item with ali pay.e=", callBack);
}

void AliPay::ConsumeProduct(const std::string&, const std::string&, const Host::Any&) {
    Log("VYN=>Ali pay ConsumeProduct");
}

std::string AliPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) {
    Log("VYN=>Ali pay start create payload");
    if (Host::TextUtil::IsNullOrWhiteSpace(jsonParam)) return {};
    std::string env;
    {
        std::lock_guard lock(_mutex);
        env = _aliPayEnv;
    }
    return StoreChannel::Payload(
        StoreChannel::TransactionPayloadText("order_id", info, StoreChannel::ParseObject(jsonParam), env));
}

}  // namespace Vyn
