// The Flexion pay channel: the FlexionSDK calls, its listener, the purchase record and the payload.
#include "services/Runtime/Pay/FlexionPay.h"

#include <exception>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;
namespace Text = StoreChannel;
using StoreChannel::CodeArg;
using StoreChannel::Log;
using StoreChannel::ObjectOf;
using StoreChannel::RecordObjectOf;
using StoreChannel::TextArg;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &FlexionPay::BootstrapInit);

// An Android object as a log shows it: its class, or "null".
std::string TextForm(const JavaObject& object) {
    // Only the class name is logged, so the contents of a purchase or product list do not reach
    // the log through this helper.
    return object.IsNull() ? std::string("null") : object.ClassName();
}

// Folds the native code into two outcomes: 0 is success and every other value, say 2, is the
// unknown error. Purchases do not use it, because there 2 must stay apart as a cancel.
SDKPayV3ErrorCode ZeroOrFailure(std::int32_t code) {
    return code == 0 ? SDKPayV3ErrorCode::IAS_SUCCESS : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR;
}

}  // namespace

// Registration comes before the provider check, so the channel can be looked up even when another
// provider is the global one; only the Android set-up depends on that choice. An existing channel
// or a refused registration ends the method early, which keeps initAndSetUp from running for a
// channel that is not the registered one.
void FlexionPay::BootstrapInit() {
    if (SDKPayV3Proxy::P(Provider::FLEXION)) return;
    // The channel has to be owned by a shared_ptr: the listener and the queued answers use
    // weak_from_this and shared_from_this, and the latter throws on an object without such an
    // owner.
    auto channel = std::make_shared<FlexionPay>(Provider::FLEXION);
    if (!SDKPayV3Proxy::Register(channel)) return;
    Host::Log::Info("sdkvyn: FlexionSDKInitSetUp...1");
    if (GlobalSDK::Instance().GetGlobalPayProvider() != Provider::FLEXION) return;
    Host::Log::Info("sdkvyn: FlexionSDKInitSetUp...2");
    try {
        channel->AndroidFlexionJavaObject().CallStatic("initAndSetUp", channel->AndroidMainActivity());
    } catch (const std::exception& e) {
        Log(Host::Format("Flexion initAndSetUp exception: {0}", e.what()));
    }
}

// Made on first use and kept for later calls. The callers make this call inside their own try
// block, so an exception raised while the object is created ends in their log line and the next
// call tries again.
JavaObject FlexionPay::AndroidFlexionJavaObject() {
    if (_androidJavaObject.IsNull()) _androidJavaObject = JavaObject(ClassName);
    return _androidJavaObject;
}

JavaObject FlexionPay::AndroidMainActivity() {
    return StoreChannel::KeptCurrentActivity(_androidMainActivity, [] { Host::Log::Warning("EngrelActivity error!"); });
}

// A new listener per initialize; its answers reach the channel while the channel lives.
Platform::Android::ProxyRef FlexionPay::NewListener() {
    auto listener = std::make_shared<JavaProxy>(ListenerName);
    // The handlers hold the channel weakly so that a listener kept by the Android side does not
    // keep the channel alive. Each one locks it for the length of the call; once the channel is
    // gone the answer is dropped and an empty Value goes back.
    std::weak_ptr<FlexionPay> weak = weak_from_this();
    listener->On("onInitCallBack", [weak](const std::vector<Value>& args) -> Value {
        if (auto self = weak.lock()) self->OnInitCallBack(CodeArg(args, 0), TextArg(args, 1), TextArg(args, 2));
        return {};
    });
    listener->On("onGetProductListCallBack", [weak](const std::vector<Value>& args) -> Value {
        // The third argument is an Android object, so it is passed on unread. With only two
        // arguments an empty Value takes its place, which avoids indexing past the end.
        if (auto self = weak.lock())
            self->OnGetProductListCallBack(CodeArg(args, 0), TextArg(args, 1), args.size() > 2 ? args[2] : Value{});
        return {};
    });
    listener->On("onBuyItemCallBack", [weak](const std::vector<Value>& args) -> Value {
        if (auto self = weak.lock())
            self->OnBuyItemCallBack(CodeArg(args, 0), TextArg(args, 1), args.size() > 2 ? args[2] : Value{});
        return {};
    });
    return listener;
}

void FlexionPay::Init(InitCallBack callBack, const Host::Any&) {
    const auto config = Utils::GlobalUtil::Slots()->sPayConfig.Get();
    const std::string env = config ? config->PayEnvironment : std::string();
    Log("VYN...Flexion Init.configPayEnv=" + (config ? env : std::string("null")));
    // Stored before the native call, because the answer comes on another thread and could
    // otherwise find the previous callback.
    _initCallBack = std::move(callBack);
    // A missing configuration, an empty text and a blank one such as "  " all select the live
    // environment. CreatePayload later puts this word into the payload, so Init has to run before
    // a configured environment takes effect there.
    _flexionEnv = Host::TextUtil::IsNullOrWhiteSpace(env) ? std::string(PayConfig::PayEnv::FlexionEnvLive) : env;
    try {
        AndroidFlexionJavaObject().CallStatic("initialize", AndroidMainActivity(), NewListener());
    } catch (const std::exception& e) {
        Log(Host::Format("Flexion initialize exception: {0}", e.what()));
    }
}

void FlexionPay::OnInitCallBack(std::int32_t code, const std::string& message, const std::string& data) {
    Log(Host::Format("Native Init CallBack code: {0},message: {1},data: {2}", code, message, data));
    // The texts are captured by value because the references end with the listener's call, and the
    // shared pointer keeps the channel alive until the queued work runs. The stored callback is
    // read inside the queued work, so it is touched on the main thread alone.
    VynThreadMgr::RunInMainThread([self = shared_from_this(), code, message, data] {
        if (self->_initCallBack) self->_initCallBack(ZeroOrFailure(code), message, data);
    });
}

void FlexionPay::ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                             const Host::Any&) {
    Log("VYN...Flexion ProductList");
    _getProductListCallBack = std::move(callBack);
    try {
        JavaObject list("java.util.ArrayList");
        // The bool result matches the boolean that ArrayList.add returns; the Java method is
        // looked up by that signature.
        for (const auto& id : products) list.Call<bool>("add", id);
        AndroidFlexionJavaObject().CallStatic("getProductList", list);
    } catch (const std::exception& e) {
        Log(Host::Format("Flexion getProductList exception: {0}", e.what()));
    }
}

void FlexionPay::OnGetProductListCallBack(std::int32_t code, const std::string& message, const Value& list) {
    Log(Host::Format("Native GetProductList CallBack code: {0},message: {1},itemList: {2}", code, message,
                     TextForm(ObjectOf(list))));
    // The three getter names tell the shared reader where to find the id, the price and the
    // currency of a product.
    Text::ProductListText products =
        Text::ReadProductList(ObjectOf(list), {"getId", "getPrice", "getPriceCurrencyCode"});
    // A failed read throws away whatever was gathered, so the callback does not get a half-read
    // list. Code and message still go on as the store gave them.
    if (!products.failure.empty()) {
        Log(Host::Format("Flexion onGetProductListCallBack exception: {0}", products.failure));
        products = {};
    }
    // A negative size is logged as 0.
    Log(Host::Format("VYN...Flexion onGetProductListCallBack success size: {0}", std::max(products.size, 0)));
    VynThreadMgr::RunInMainThread([self = shared_from_this(), code, message, json = std::move(products.json)] {
        if (self->_getProductListCallBack) self->_getProductListCallBack(ZeroOrFailure(code), message, json);
    });
}

void FlexionPay::Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack, const Host::Any&) {
    Log("VYN...Flexion BuyItem");
    _buyItemCallBack = std::move(callBack);
    Log("flexion pid: " + info.ProductID);
    try {
        // The order id travels through the store as the developer payload.
        AndroidFlexionJavaObject().CallStatic("buyItem", info.ProductID, orderID);
    } catch (const std::exception& e) {
        Log(Host::Format("Flexion buyItem exception: {0}", e.what()));
    }
}

// Runs in two stages: the purchase is turned into JSON on the calling thread, then verification
// and the buy callback are queued together for the main thread. A code other than 0 leaves before
// either stage.
void FlexionPay::OnBuyItemCallBack(std::int32_t code, const std::string& message, const Value& purchaseValue) {
    const JavaObject purchase = ObjectOf(purchaseValue);
    Log(Host::Format("Native BuyItem CallBack code: {0},message: {1},purchase: {2}", code, message,
                     TextForm(purchase)));
    if (code != 0) {
        VynThreadMgr::RunInMainThread([self = shared_from_this(), code, message] {
            // Code 2 is reported as a cancelled payment, any other failure, say 1 or 3, as the
            // unknown error. The empty string stands where a successful answer carries the
            // purchase object.
            if (self->_buyItemCallBack)
                self->_buyItemCallBack(code == 2 ? SDKPayV3ErrorCode::IAS_ERROR_PAYMENT_IS_CANCEL
                                                 : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR,
                                       message, std::string());
        });
        return;
    }
    // The record is read here, before the move to the main thread.
    std::string json;
    try {
        // The assignment happens only after all getters have returned, so an exception in any of
        // them leaves json empty and no partial record can reach verification. A purchase without
        // an item still gives a record, with an empty product_id.
        const JavaObject item = purchase.Call<JavaObject>("getItem");
        json = Text::RecordJson({{"product_id", item.IsNull() ? std::string() : Text::GetText(item, "getId")},
                                 {"order_id", Text::GetText(purchase, "getDeveloperPayload")},
                                 {"purchase_token", Text::GetText(purchase, "getToken")},
                                 {"signature", Text::GetText(purchase, "getSignature")},
                                 {"receipt", Text::GetText(purchase, "getPurchaseJson")}});
    } catch (const std::exception& e) {
        Log(Host::Format("Flexion onBuyItemCallBack exception: {0}", e.what()));
    }
    VynThreadMgr::RunInMainThread([self = shared_from_this(), message, purchase, json] {
        // Verification is started before the game's callback runs. The record's order_id is the
        // text that Buy sent as its second argument, which ties the purchase to its order.
        if (!json.empty()) SDKPayV3::HandleVerifyOrder(json, Provider::FLEXION, nullptr, nullptr);
        if (self->_buyItemCallBack) self->_buyItemCallBack(SDKPayV3ErrorCode::IAS_SUCCESS, message, purchase);
    });
}

void FlexionPay::ConsumeProduct(const std::string& productID, const std::string&, const Host::Any& extensions) {
    Log("VYN...Flexion ConsumeProduct");
    // The verification hands over the game's product id; the store consumes by its own, which the
    // purchase record carries as "product_id". Without a record the id given is the store's.
    std::string storeProduct = productID;
    // With productID "gems" and a record whose product_id is "store.gems", "store.gems" is
    // consumed. An absent or empty product_id leaves "gems" in place.
    if (const auto record = RecordObjectOf(extensions)) {
        const std::string recorded = Text::SafeGetString(*record, "product_id");
        if (!recorded.empty()) storeProduct = recorded;
    }
    // Tested after the choice above, so the limit applies to the id that would really be sent: "a"
    // stops here, "ab" goes on.
    if (Text::Characters(storeProduct) <= 1) return;
    try {
        AndroidFlexionJavaObject().CallStatic("consumePurchase", storeProduct);
    } catch (const std::exception& e) {
        Log(Host::Format("ConsumeProduct exception: {0}", e.what()));
    }
}

std::string FlexionPay::GetExtraParams() {
    try {
        // The Java method may return null, hence the optional; null and an exception both end as
        // an empty text, so a caller cannot tell them apart.
        return AndroidFlexionJavaObject()
            .CallStatic<std::optional<std::string>>("getPaymentChannel", Utils::CommonUtil::GetAndroidCurrentActivity())
            .value_or(std::string());
    } catch (const std::exception& e) {
        Log(Host::Format("Flexion getPaymentChannel exception: {0}", e.what()));
    }
    return {};
}

std::string FlexionPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) {
    Log(Host::Format("VYN...Flexion CreatePayload.length={0}", jsonParam.size()));
    // Leaves before GetExtraParams, so an empty parameter costs no call to the Android side.
    if (jsonParam.empty()) return {};
    const std::string paymentChannel = GetExtraParams();
    const std::string text = Text::FlexionPayloadText(info, Text::ParseObject(jsonParam), _flexionEnv, paymentChannel);
    Log("Flexion CreatePayload: " + text);
    Log("Flexion CreatePayload env: " + _flexionEnv);
    return Text::Payload(text);
}

}  // namespace Vyn
