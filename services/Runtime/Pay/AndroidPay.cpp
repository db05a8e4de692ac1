// The generic Android pay channel: the channel SDK's pay actions and listeners, the order bean,
// the Huawei and Flexion records and the payloads by real provider.
#include "services/Runtime/Pay/AndroidPay.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using nlohmann::ordered_json;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::ProxyRef;
using Platform::Android::Value;
namespace Text = StoreChannel;
using StoreChannel::Log;
using StoreChannel::ObjectArg;
using StoreChannel::RecordObjectOf;
using StoreChannel::TextArg;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &AndroidPay::BootstrapInit);

bool KeepsRecords(const std::string& provider) {
    return provider == SDKPayV3Proxy::Provider::HMS || provider == SDKPayV3Proxy::Provider::FLEXION;
}

// The amount: the price as an invariant number; 0 (logged) for anything else.
double Amount(const std::string& price) {
    double amount = 0;
    if (Host::TryParse(std::string_view(Host::TextUtil::Trim(price)), amount)) return amount;
    Log("amount format exception");
    return 0;
}

// The count: the quantity as a signed 16-bit number; 1 (logged) for text that is no number. A
// number outside 16 bits throws, which ends the purchase.
std::int32_t Count(const std::string& quantity) {
    const std::string text = Host::TextUtil::Trim(quantity);
    std::int64_t count = 0;
    if (Host::TryParse(std::string_view(text), count)) {
        if (count < INT16_MIN || count > INT16_MAX)
            throw std::out_of_range("Value was either too large or too small for an Int16.");
        return static_cast<std::int32_t>(count);
    }
    std::string_view digits = text;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
        throw std::out_of_range("Value was either too large or too small for an Int16.");
    Log("count format exception");
    return 1;
}

// The record of a Huawei or Flexion purchase from the purchase info's getters.
PaymentRecord RecordOf(const std::string& provider, const JavaObject& p, const std::string& payEnv) {
    const auto get = [&p](const char* getter) { return Text::GetText(p, getter); };
    if (provider == SDKPayV3Proxy::Provider::HMS)
        return {{"iap_data", get("getIapData")},
                {"signature", get("getIapSign")},
                {"order_id", get("getOrderId")},
                {"product_id", get("getProductId")},
                {"pay_env", get("getEnv")}};
    return {{"product_id", get("getProductId")},
            {"order_id", get("getOrderId")},
            {"purchase_token", get("getIapSign")},
            {"signature", get("getSignature")},
            {"receipt", get("getIapData")},
            {"pay_env", payEnv},
            {"paymentChannel", get("getPaymentChannel")}};
}

// The order id of a failed or cancelled purchase's info ("" for none, or when it cannot be read:
// logged with the listener's method).
std::string OrderIdOf(const JavaObject& purchaseInfo, const char* method) {
    try {
        if (!purchaseInfo.IsNull()) return Text::GetText(purchaseInfo, "getOrderId");
    } catch (const std::exception& e) {
        Log(Host::Format("android pay {0} exception: {1}", method, e.what()));
    }
    return {};
}

void Answer(const SDKPayV3Proxy::BuyItemCallBack& callBack, SDKPayV3ErrorCode code, const std::string& message,
            Host::Any data) {
    if (callBack) callBack(code, message, std::move(data));
}

}  // namespace

void AndroidPay::BootstrapInit() {
    PurchaseAnswerFlag::RegisterChannel<AndroidPay>(Provider::ANDROID);
}

std::string AndroidPay::ChannelCompletePaymentPath() {
    return Utils::GlobalUtil::Slots()->sChannelCompletePaymentPath.Get();
}

void AndroidPay::Init(InitCallBack callBack, const Host::Any& extension) {
    _isInit = true;
    const bool domestic = VynSdk::IsDomesticChannel();
    Log(Host::Format("Android pay init.{0}", domestic));
    if (!domestic) {
        GlobalSDK::Instance().GlobalPayInit(std::move(callBack), extension);
        return;
    }
    try {
        const auto config = Utils::GlobalUtil::Slots()->sPayConfig.Get();
        _payEnv = config && !Host::TextUtil::IsNullOrWhiteSpace(config->PayEnvironment) ? config->PayEnvironment
                                                                                        : std::string("live");
        Log("Android pay init.payEnv=" + _payEnv);
        if (KeepsRecords(VynSdk::GetProviderFromCcn()))
            VynSdk::CallWithOutActivity(VynSdk::Action::setPayListener, BuyItemListener(_payEnv, nullptr));

        auto listener = std::make_shared<JavaProxy>(PayInitListenerName);
        listener->On("onSuccess", [callBack](const std::vector<Value>&) -> Value {
            VynThreadMgr::RunInMainThread([callBack] {
                if (callBack) callBack(SDKPayV3ErrorCode::IAS_SUCCESS, "", Host::Any());
            });
            return {};
        });
        listener->On("onFailed", [callBack](const std::vector<Value>& args) -> Value {
            VynThreadMgr::RunInMainThread([callBack, message = TextArg(args, 0)] {
                if (callBack) callBack(SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, message, Host::Any());
            });
            return {};
        });
        VynSdk::Call(VynSdk::Action::PayInit, listener);
        SDKPayV3::QueryCacheCompletePaymentAndVerifyOrder(ChannelCompletePaymentPath(), Provider::ANDROID);
    } catch (const std::exception& e) {
        Log(Host::Format("PayInit exception: {0}", e.what()));
    }
}

void AndroidPay::ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                             const Host::Any& extension) {
    if (!VynSdk::IsDomesticChannel()) {
        GlobalSDK::Instance().GetGlobalProductList(products, std::move(callBack), extension);
        return;
    }
    try {
        JavaObject list("java.util.ArrayList");
        for (const auto& id : products) list.Call<bool>("add", id);
        auto listener = std::make_shared<JavaProxy>(PayProductListListenerName);
        listener->On("onProductListFinish", [callBack](const std::vector<Value>& args) -> Value {
            const bool succeed = !args.empty() && std::holds_alternative<bool>(args[0]) && std::get<bool>(args[0]);
            Text::ProductListText products = Text::ReadProductList(ObjectArg(args, 2), {"getGoodsId", "getPrice"});
            if (!products.failure.empty()) {
                Log(Host::Format("PayProductList exception: {0}", products.failure));
                products = {};
            }
            VynThreadMgr::RunInMainThread([callBack, succeed, message = TextArg(args, 1), json = products.json] {
                if (callBack)
                    callBack(succeed ? SDKPayV3ErrorCode::IAS_SUCCESS : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR,
                             message, json);
            });
            return {};
        });
        VynSdk::Call(VynSdk::Action::PayProductList, list, listener);
    } catch (const std::exception& e) {
        Log(Host::Format("PayProductList exception: {0}", e.what()));
    }
}

JavaObject AndroidPay::MakeOrderInfo(const BuyItemInfo& info, const std::string& orderID, const Host::Any& extension) {
    JavaObject order(OrderInfoClass);
    order.Call("setGoodsId", info.ProductID);
    order.Call("setSdkOrderId", orderID);
    order.Call("setGoodsName", info.ProductName);
    order.Call("setGoodsDesc", info.ProductName);
    order.Call("setAmount", Amount(info.Price));
    order.Call("setAmountStr", info.Price);
    order.Call("setCount", Count(info.Quantity));

    const ordered_json reply = RecordObjectOf(extension).value_or(ordered_json());
    if (!reply.is_object()) return order;
    std::string prepayInfo;
    ordered_json prepay = ordered_json::object();
    const auto member = reply.find("prepay_info");
    if (member != reply.end() && !member->is_null()) {
        prepayInfo = Text::SafeGetString(reply, "prepay_info");
        prepay = Text::ParseObject(prepayInfo);
    }
    if (prepay.is_object()) {
        order.Call("setCallbackUrl", Text::SafeGetString(prepay, "notify_url"));
        prepay["oppo_server_id"] = info.ServerID;
        prepayInfo = Text::Dump(prepay);
    }
    Log("payInfo: " + prepayInfo);
    order.Call("setExtraInfo", prepayInfo);
    return order;
}

void AndroidPay::Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
                     const Host::Any& extension) {
    const bool domestic = VynSdk::IsDomesticChannel();
    Log(Host::Format("PayBuyItem.{0}", domestic));
    if (!domestic) {
        GlobalSDK::Instance().GlobalBuy(info, orderID, std::move(callBack), extension);
        return;
    }
    try {
        const JavaObject order = MakeOrderInfo(info, orderID, extension);
        VynSdk::Call(VynSdk::Action::PayBuyItem, order, BuyItemListener(_payEnv, callBack));
    } catch (const std::exception& e) {
        Log(Host::Format("PayBuyItem exception: {0}", e.what()));
        // Nothing reached the store: the caller hears of it once.
        Answer(callBack, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, e.what(), std::string());
    }
}

ProxyRef AndroidPay::BuyItemListener(const std::string& payEnv, BuyItemCallBack callBack) {
    auto listener = std::make_shared<JavaProxy>(PayBuyItemListenerName);
    std::weak_ptr<AndroidPay> weak = weak_from_this();
    listener->On("onSuccess", [weak, payEnv, callBack](const std::vector<Value>& args) -> Value {
        if (auto self = weak.lock()) self->OnPurchaseSuccess(ObjectArg(args, 0), payEnv, callBack);
        return {};
    });
    listener->On("onFailed", [weak, callBack](const std::vector<Value>& args) -> Value {
        if (auto self = weak.lock()) self->OnPurchaseFailed(TextArg(args, 0), ObjectArg(args, 1), callBack);
        return {};
    });
    listener->On("onCancel", [weak, callBack](const std::vector<Value>& args) -> Value {
        if (auto self = weak.lock()) self->OnPurchaseCancel(ObjectArg(args, 0), callBack);
        return {};
    });
    return listener;
}

void AndroidPay::OnPurchaseSuccess(const JavaObject& purchaseInfo, const std::string& payEnv,
                                   BuyItemCallBack callBack) {
    Log("android pay onSuccess");
    _isEnterForegroundOnPurchaseUpdated.Set();
    VynThreadMgr::RunInMainThread([self = shared_from_this(), purchaseInfo, payEnv, callBack] {
        Kept kept = Kept::Verifying;
        try {
            const std::string provider = VynSdk::GetProviderFromCcn();
            if (KeepsRecords(provider)) kept = self->KeepAndVerify(provider, purchaseInfo, payEnv);
        } catch (const std::exception& e) {
            Log(Host::Format("android pay onSuccess exception: {0}", e.what()));
        }
        // A purchase waiting for a character token is answered by nobody yet; one whose record is
        // not kept could be lost, so it is no success.
        if (kept == Kept::ForLater) return;
        if (kept == Kept::Not) {
            Answer(callBack, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, "pay record not kept", purchaseInfo);
            return;
        }
        Answer(callBack, SDKPayV3ErrorCode::IAS_SUCCESS, "pay success", purchaseInfo);
    });
}

AndroidPay::Kept AndroidPay::KeepAndVerify(const std::string& provider, const JavaObject& purchaseInfo,
                                           const std::string& payEnv) {
    PaymentRecord record;
    try {
        record = RecordOf(provider, purchaseInfo, payEnv);
    } catch (const std::exception& e) {
        Log(Host::Format("android pay onSuccess exception: {0}", e.what()));
        return Kept::Not;
    }
    const std::string json = Text::RecordJson(record);
    // Without a character token the pay service cannot be asked now: the record is kept for the
    // next Init's verification, and the store purchase stays unconsumed until then.
    if (Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get().empty()) {
        Log("android pay...onBuyItemCallBack error: GlobalUtil.sCharacterJwtToken is empty.ccn=" + provider);
        return Text::KeepRecord(ChannelCompletePaymentPath(), record) ? Kept::ForLater : Kept::Not;
    }
    Log("To verify android pay after buy succeed.ccn=" + provider);
    // Unkept, the purchase stays unconsumed with the store, which hands it again later.
    if (!Text::KeepRecord(ChannelCompletePaymentPath(), record)) return Kept::Not;
    const std::string* productId = CompletePaymentCodec::Find(record, "product_id");
    const std::string* orderId = CompletePaymentCodec::Find(record, "order_id");
    ConsumeProduct(productId ? *productId : std::string(), orderId ? *orderId : std::string(), json);
    SDKPayV3::HandleVerifyOrder(json, Provider::ANDROID, nullptr, nullptr);
    return Kept::Verifying;
}

void AndroidPay::OnPurchaseFailed(const std::string& message, const JavaObject& purchaseInfo,
                                  BuyItemCallBack callBack) {
    _isEnterForegroundOnPurchaseUpdated.Set();
    const std::string orderId = OrderIdOf(purchaseInfo, "onFailed");
    Log("android pay fail msg: " + message);
    VynThreadMgr::RunInMainThread([orderId, message, callBack] {
        SDKPayV3::HandleCancelOrder(orderId, message);
        Answer(callBack, SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, message, std::string());
    });
}

void AndroidPay::OnPurchaseCancel(const JavaObject& purchaseInfo, BuyItemCallBack callBack) {
    _isEnterForegroundOnPurchaseUpdated.Set();
    const std::string orderId = OrderIdOf(purchaseInfo, "onCancel");
    Log("android pay cancel");
    VynThreadMgr::RunInMainThread([orderId, callBack] {
        SDKPayV3::HandleCancelOrder(orderId, "pay cancel");
        Answer(callBack, SDKPayV3ErrorCode::IAS_ERROR_PAYMENT_IS_CANCEL, "pay cancel", std::string());
    });
}

void AndroidPay::ConsumeProduct(const std::string& productID, const std::string& vynOrderID,
                                const Host::Any& extensions) {
    if (!VynSdk::IsDomesticChannel()) {
        GlobalSDK::Instance().GlobalConsumeProduct(productID, vynOrderID, extensions);
        return;
    }
    try {
        const auto record = RecordObjectOf(extensions);
        if (!record) return;
        const std::string iapData = Text::SafeGetString(*record, "iap_data");
        if (Text::Characters(iapData) > 1) VynSdk::Call(VynSdk::Action::PayConsume, iapData);
    } catch (const std::exception& e) {
        Log(Host::Format("ConsumeProduct exception: {0}", e.what()));
    }
}

void AndroidPay::VerifySuccess(const std::string& productID, const std::string& vynOrderID,
                               const Host::Any& extensions) {
    if (!VynSdk::IsDomesticChannel()) {
        GlobalSDK::Instance().GlobalVerifySuccess(productID, vynOrderID, extensions);
        return;
    }
    try {
        const auto record = RecordObjectOf(extensions);
        if (!record) return;
        SDKPayV3::DeleteCompletePayment(ChannelCompletePaymentPath(), Text::RecordOf(*record));
    } catch (const std::exception& e) {
        Log(Host::Format("VerifySuccess exception: {0}", e.what()));
    }
}

std::string AndroidPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) {
    const bool domestic = VynSdk::IsDomesticChannel();
    if (!domestic) return GlobalSDK::Instance().GlobalCreatePayload(info, jsonParam);
    Log(Host::Format("Android pay create payload.length={0} {1}", jsonParam.size(), domestic));
    if (Host::TextUtil::IsNullOrWhiteSpace(jsonParam)) return {};
    const ordered_json record = Text::ParseObject(jsonParam);
    const std::string provider = VynSdk::GetProviderFromCcn();
    Log("Android pay create payload.realProvider=" + provider);
    const auto m = [&record](const char* key) { return Text::SafeGetString(record, key); };
    if (provider == Provider::HMS) return Text::HuaweiPayload(info, record);
    if (provider == Provider::FLEXION)
        return Text::Payload(Text::FlexionPayloadText(info, record, m("pay_env"), m("paymentChannel")));
    if (provider == Provider::WECHAT) return Text::WechatPayload(Text::ParseObject(m("iap_data")));
    if (provider == Provider::ALIPAY)
        return Text::Payload(Text::TransactionPayloadText("order_id", info, record, m("pay_env")));
    return {};
}

void AndroidPay::OnForegroundChanged() {
    if (!_isInit || !VynSdk::IsDomesticChannel()) return;
    Log("To query purchase while entry foreground.");
    _isEnterForegroundOnPurchaseUpdated.OnForeground([] {
        try {
            VynSdk::Call(VynSdk::Action::QueryPurchase, std::string());
        } catch (const std::exception& e) {
            Log(Host::Format("QueryPurchase exception: {0}", e.what()));
        }
    });
}

void AndroidPay::OnBackgroundChanged() {
    _isEnterForegroundOnPurchaseUpdated.OnBackground();
}

}  // namespace Vyn
