// The WeChat app store channel: init with the app id, the purchase with the order's prepay
// information, and the store's answer verified, cancelled or passed on.
#include "services/Runtime/Pay/WechatPay.h"

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Pay/PayConfig.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using nlohmann::ordered_json;
using Platform::Android::FromValue;
using Platform::Android::JavaClass;
using Platform::Android::JavaProxy;
using Platform::Android::Value;
using StoreChannel::Log;
using Code = SDKPayV3ErrorCode;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &WechatPay::BootstrapInit);

}  // namespace

void WechatPay::BootstrapInit() {
    // The channel has to be owned by a shared_ptr: weak_from_this, which every Android answer goes
    // through, would otherwise give an empty pointer and the answers would be dropped. The lookup
    // first keeps a second run from replacing a registered channel.
    if (!SDKPayV3Proxy::P(Provider::WECHAT)) SDKPayV3Proxy::Register(std::make_shared<WechatPay>(Provider::WECHAT));
}

void WechatPay::Init(InitCallBack callBack, const Host::Any&) {
    Log("WechatPay Init");
    {
        // The answer comes later through the listener, so the callback is kept in the one slot
        // OnInit reads. A later Init overwrites it, and answers then go to the newest callback.
        std::lock_guard lock(_mutex);
        _initCallBack = callBack;
    }
    const auto config = Utils::GlobalUtil::Slots()->sPayConfig.Get();
    const std::string appId = config ? config->WechatAppId : std::string();
    // A blank app id is answered before any Java call is made, on the calling thread.
    if (Host::TextUtil::IsNullOrWhiteSpace(appId)) {
        Log("wechat appId is empty");
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, "wechat param error", std::string());
        return;
    }
    try {
        // Picks the private overload, which returns once Android has been asked; the outcome
        // reaches the app through OnInit.
        Init(appId);
    } catch (...) {
        // WeChat never saw the request: answer it here rather than never.
        StoreChannel::AnswerCaught("Exception init wechat pay.e=", callBack, std::string());
    }
}

void WechatPay::Init(const std::string& appId) {
    auto listener = std::make_shared<JavaProxy>(kListener);
    // The listener lives as long as the Java side holds it. A weak pointer keeps it from holding
    // the channel alive, and an answer that comes after the channel is gone does nothing.
    const std::weak_ptr<WechatPay> self = weak_from_this();
    // Arguments are read by position, code and then message; at() throws if Android passes fewer.
    listener->On("onInitCallBack", [self](const std::vector<Value>& args) -> Value {
        if (auto channel = self.lock()) channel->OnInit(FromValue<int>(args.at(0)), FromValue<std::string>(args.at(1)));
        return {};
    });
    // One listener serves init and purchases alike, so Buy registers nothing and depends on this
    // call having been made before.
    listener->On("onBuyItemCallBack", [self](const std::vector<Value>& args) -> Value {
        if (auto channel = self.lock())
            channel->OnBuy(FromValue<int>(args.at(0)), FromValue<std::string>(args.at(1)),
                           FromValue<std::string>(args.at(2)));
        return {};
    });
    // The login's answers to the same listener are not the pay channel's.
    listener->On("onLoginCallBack", [](const std::vector<Value>&) -> Value { return {}; });
    // The handlers are all set before the listener is handed over, because Android may answer on
    // its own thread before this call returns.
    JavaClass(kClassName)
        .CallStatic("initialize", _androidMainActivity.Get(), appId, Platform::Android::ProxyRef(listener));
}

void WechatPay::OnInit(int code, const std::string& message) {
    Log(Host::Format("Native Init CallBack code: {0},message: {1}", code, message));
    const std::weak_ptr<WechatPay> self = weak_from_this();
    // Moves from the Android thread to the main thread. Code and message are captured by value
    // since the caller's references end with this call, and the channel is checked again when the
    // task runs.
    VynThreadMgr::RunInMainThread([self, code, message] {
        auto channel = self.lock();
        if (!channel) return;
        InitCallBack callBack;
        {
            // The callback is copied under the lock and run outside it. The mutex is not
            // recursive, so a callback that calls Init again would deadlock if the lock were still
            // held.
            std::lock_guard lock(channel->_mutex);
            callBack = channel->_initCallBack;
        }
        // Android's number is passed on as the pay code without mapping, unlike the H5 channel,
        // which goes through ConvertCode.
        if (callBack) callBack(static_cast<Code>(code), message, std::string());
    });
}

// The flag h5 changes the log line only; the records are the same for both channels. An id "a"
// gives one object with product_id "a" and the two price fields empty.
std::string WechatPay::ProductRecords(const std::vector<std::string>& products, bool h5) {
    // Starts as an array so that an empty product list is still written as an array, not as null.
    ordered_json records = ordered_json::array();
    for (const std::string& id : products) {
        if (h5)
            Log("wechatPay h5 product item.string  = " + id);
        else
            Host::Log::Info("string  = " + id);
        records.push_back({{"formatted_price", ""}, {"product_id", id}, {"price_country", ""}});
    }
    return StoreChannel::Dump(records);
}

void WechatPay::ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                            const Host::Any&) {
    Log("WechatPay ProductList");
    const std::string records = ProductRecords(products, false);
    if (callBack) callBack(Code::IAS_SUCCESS, "success!", records);
}

void WechatPay::Buy(const BuyItemInfo&, const std::string& orderID, BuyItemCallBack callBack,
                    const Host::Any& extension) {
    Log("WechatPay Buy");
    {
        std::lock_guard lock(_mutex);
        // Stored before Android is called, since the answer may arrive on another thread while
        // buyItem is still running. There is one slot, so OnBuy answers the latest purchase's
        // callback.
        _buyItemCallBack = callBack;
    }
    const ordered_json reply = StoreChannel::ParseObject(StoreChannel::ExtensionText(extension));
    if (!reply.is_object()) {
        // Every purchase is answered: without the order's prepay information there is nothing to pay.
        Log("Fail buy with wechat while prepay info invalid.");
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, "Prepay info invalid.", std::string());
        return;
    }
    try {
        const auto prepay = reply.find("prepay_info");
        // Thrown only to reach the catch below, so a reply without prepay information is answered
        // in the same way as a failing Java call.
        if (prepay == reply.end() || prepay->is_null()) throw std::invalid_argument("prepay_info is missing");
        JavaClass(kClassName)
            .CallStatic("buyItem", StoreChannel::MemberText(reply, "prepay_info").value_or(""), orderID);
    } catch (...) {
        StoreChannel::AnswerCaught(nullptr, callBack, std::string());
    }
}

void WechatPay::OnBuy(int code, const std::string& message, const std::string& data) {
    Log(Host::Format("Native BuyItem CallBack code: {0},message: {1}", code, message));
    const std::weak_ptr<WechatPay> self = weak_from_this();
    // Same hand-over to the main thread as in OnInit, with data carried along because it names the
    // order.
    VynThreadMgr::RunInMainThread([self, code, message, data] {
        auto channel = self.lock();
        if (!channel) return;
        BuyItemCallBack callBack;
        {
            std::lock_guard lock(channel->_mutex);
            callBack = channel->_buyItemCallBack;
        }
        // Data is the JSON that verification works on, so code 0 alone is not enough to take this
        // branch.
        if (code == 0 && !data.empty()) {
            // Verification is only started here. The app is told of the payment right after,
            // without the result of verification.
            SDKPayV3::HandleVerifyOrder(data, Provider::WECHAT, nullptr, nullptr);
            if (callBack) callBack(Code::IAS_SUCCESS, "pay success!", data);
            return;
        }
        // The order to cancel is named inside data; with empty data there is no order id to read,
        // and only the app is told.
        if (!data.empty())
            SDKPayV3::HandleCancelOrder(StoreChannel::SafeGetString(StoreChannel::ParseObject(data), "order_id"),
                                        message, nullptr);
        if (callBack) callBack(static_cast<Code>(code), message, data);
    });
}

std::string WechatPay::WechatPayload(const std::string& jsonParam) {
    // Empty input gives an empty payload without parsing anything.
    if (jsonParam.empty()) return {};
    return StoreChannel::WechatPayload(StoreChannel::ParseObject(jsonParam));
}

std::string WechatPay::CreatePayload(const BuyItemInfo&, const std::string& jsonParam) {
    Log("WechatPay CreatePayload");
    // The purchase info plays no part; the payload comes from the JSON alone, through the helper
    // the H5 channel also calls.
    return WechatPayload(jsonParam);
}

}  // namespace Vyn
