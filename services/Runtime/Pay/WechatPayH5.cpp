// The WeChat H5 store channel: the Android cashier, then the polling of the order's trade state
// on the pay service, one timer per purchase, each status request holding its timer.
#include "services/Runtime/Pay/WechatPayH5.h"

#include <cstdint>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "host/loop/Time.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Native/AndroidNativeProxies.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"
#include "services/Runtime/Pay/WechatPay.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using nlohmann::ordered_json;
using Platform::Android::FromValue;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;
using StoreChannel::Log;
using Code = SDKPayV3ErrorCode;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &WechatPayH5::BootstrapInit);

constexpr const char* kNoObject = " _androidJavaObject is null";

// On the host's real-time clock, which tests move by stepping.
double SecondsSince(std::int64_t startMilliseconds) {
    // The cast comes before the division so that fractions survive: 2500 ms gives 2.5.
    return static_cast<double>(Host::Time::RealtimeMilliseconds() - startMilliseconds) / 1000.0;
}

// One purchase's polling of its order's trade state; touched on the main thread only.
struct Poll : std::enable_shared_from_this<Poll> {
    std::string orderId;
    // Built from the order id by NativeBuy, so purchases of different orders pause, resume and end
    // their timers independently.
    std::string timerId;
    // The cashier's own message, used only in the retry upload; the app gets a message made by
    // OnStatus or Start.
    std::string buyMessage;
    // Called once at the end of the poll, through Finish.
    SDKPayV3Proxy::BuyItemCallBack inner;
    // Counts status answers that brought no trade state, failed requests included.
    int retryCount = 0;
    // Set at each request, so the time logged in OnStatus is that of one request and not of the
    // whole poll.
    std::int64_t tickStart = 0;  // ms, Host::Time::RealtimeMilliseconds

    // Begins the poll by registering a one-second timer that calls Tick. A Poll must be held by a
    // shared_ptr before this, since shared_from_this throws otherwise.
    void Start() {
        Log("Start fetch wechat order status." + orderId);
        retryCount = 0;
        const auto timers = Utils::TimerManager::Instance();
        // The timer owns the poll: it goes with the timer, at the end or when the host quits.
        const std::shared_ptr<Poll> self = shared_from_this();
        // If there is no timer manager or it refuses the timer, no Tick would ever come, so the
        // purchase is answered with an error right here.
        if (!timers || !timers->RegisterTimer(
                           timerId, 1.0f, [self] { self->Tick(); }, -1, true))
            Finish(Code::IAS_ERROR_UNKNOWN_ERROR, "Fail fetch wechat order status while no timer.");
    }

    void Tick() {
        tickStart = Host::Time::RealtimeMilliseconds();
        // The request holds the poll as well, so OnStatus still has a live object if the timer is
        // removed while the answer is on its way.
        const std::shared_ptr<Poll> self = shared_from_this();
        WechatPayH5::FetchWechatOrderStatus(
            orderId, [self](bool success, const std::string& message, const std::optional<std::string>& data) {
                self->OnStatus(success, message, data);
            });
        // The timer rests while a request is out, which keeps a slow answer from being overtaken
        // by a second request. OnStatus then either resumes it or ends it through Finish.
        if (const auto timers = Utils::TimerManager::Instance()) timers->PauseTimer(timerId);
    }

    // Decides from one answer whether to ask again or end the purchase. A blank trade state means
    // nothing is known yet and leads to a retry until the limit; any other state ends the poll at
    // once.
    void OnStatus(bool success, const std::string& message, const std::optional<std::string>& data) {
        Log(std::string("Finish fetch wechat order status.success=") + (success ? "True" : "False") +
            " message=" + message + " time=" + Host::Format("{0}", SecondsSince(tickStart)));
        // Stays empty after a failed request, missing data or a reply that is no JSON object, so
        // all of these count as a retry below.
        std::string state;
        if (success && data) {
            const ordered_json reply = StoreChannel::ParseObject(*data);
            if (reply.is_object())
                state = StoreChannel::SafeGetString(reply, "trade_state");
            else
                Host::Log::Warning("Exception parse fetch wechat order status.e=the status reply is no JSON object");
        }
        const auto timers = Utils::TimerManager::Instance();
        if (Host::TextUtil::IsNullOrWhiteSpace(state)) {
            ++retryCount;
            // The count was raised just before, so with kMaxRetry at 5 the first four blank
            // answers resume the timer and the fifth gives up.
            if (retryCount < WechatPayH5::kMaxRetry) {
                Log("Retry fetch wechat order status. tradeState=" + state +
                    " _retryCount=" + std::to_string(retryCount) + " _orderId=" + orderId);
                // Each retry is also reported with the raw reply, or "" when the request brought
                // none.
                if (const auto upload = Utils::UploadLogUtil::Instance())
                    upload->UploadCallback(Utils::UploadLogUtil::CN_VYN_BUY_RESULT_STATUS, "2000",
                                           Host::Format("Retry fetch wechat order status._retryCount={0} "
                                                        "_orderId={1} msg={2}",
                                                        retryCount, orderId, buyMessage),
                                           data.value_or(""));
                // Undoes the pause made in Tick; without it no further request would be sent.
                if (timers) timers->ResumeTimer(timerId);
                return;
            }
            Log("Retry timeout while fetch wechat order status." + orderId +
                " _retryCount=" + std::to_string(retryCount));
            Finish(Code::IAS_ERROR_UNKNOWN_ERROR,
                   "Fetch wechat order status retry timeout.count=" + std::to_string(retryCount));
            return;
        }
        // Holds the blank answers seen before this one: a state that arrives with the third answer
        // gives "Succeed.count=2". The same text goes with all three outcomes below, so callers
        // have to tell them apart by the code.
        const std::string count = "Succeed.count=" + std::to_string(retryCount);
        if (state == "SUCCESS") {
            Log("[Succeed] fetch wechat order status." + orderId + " tradeState=" + state);
            Finish(Code::IAS_SUCCESS, count);
        } else if (state == "CLOSED") {
            // The cancel code is not IAS_SUCCESS, so the callback made in Buy cancels the order on
            // the pay service.
            Log("Fetch wechat order closed status." + orderId + " tradeState=" + state);
            Finish(Code::IAS_ERROR_PAYMENT_IS_CANCEL, count);
        } else {
            // A state that is neither SUCCESS nor CLOSED is not polled further and ends as an
            // unknown error.
            Log("Not need retry fetch wechat order status while exist tradeState. tradeState=" + state);
            Finish(Code::IAS_ERROR_UNKNOWN_ERROR, count);
        }
    }

    void Finish(Code code, const std::string& message) {
        // The timer goes first, so the callback runs with the polling already over. Removing the
        // timer may drop its reference to the poll; the callers still hold one of their own while
        // this runs.
        if (const auto timers = Utils::TimerManager::Instance()) timers->UnregisterTimer(timerId);
        if (inner) inner(code, message, std::string());
    }
};

}  // namespace

void WechatPayH5::BootstrapInit() {
    // A channel already registered for the provider stays in place, along with the Android wrapper
    // it holds.
    if (!SDKPayV3Proxy::P(Provider::WECHAT_H5))
        SDKPayV3Proxy::Register(std::make_shared<WechatPayH5>(Provider::WECHAT_H5));
}

// Applies to codes that come straight from Android. Outcomes of a Poll are pay codes already and
// do not pass through here.
Code WechatPayH5::ConvertCode(int code) {
    switch (code) {
        case 2000: return Code::IAS_SUCCESS;
        case 2005: return Code::IAS_ERROR_MISSING_PARAMETER;
        case 2006: return Code::NOT_INSTALL_DEPEND_APP;
        default: return Code::IAS_ERROR_UNKNOWN_ERROR;
    }
}

// The return value is a constant true and says nothing about the request; success or failure
// arrives through the callback.
bool WechatPayH5::FetchWechatOrderStatus(const std::string& orderId, SDKPayV3::SDKPayV3CallBack callBack) {
    auto params = std::make_shared<SDKPayV3::Params>();
    (*params)["out_trade_no"] = orderId;
    SDKPayV3::Get("/wxpay/order", std::move(params), std::move(callBack));
    return true;
}

WechatPayH5::AndroidWechatPayH5::AndroidWechatPayH5() {
    try {
        // A failure is logged and leaves the object null, which NativeInit and NativeBuy test
        // first. Init keeps the wrapper either way, so a later Init does not try to make the
        // object again.
        _androidJavaObject = JavaObject(kClassName);
    } catch (const std::exception& e) {
        Log(std::string("Exception make android wechat pay h5.e=") + e.what());
    }
}

bool WechatPayH5::AndroidWechatPayH5::NativeInit(InitCallBack callBack, const std::optional<std::string>& extension) {
    // Answers the app itself before returning false, so Init need not look at the result.
    if (_androidJavaObject.IsNull()) {
        Log("Fail init android wechat pay h5 while _androidJavaObject is null.");
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, kNoObject, std::string());
        return false;
    }
    auto listener = std::make_shared<JavaProxy>(kOnSDKFinish);
    // The callback is captured by value because the answer may come after this method has
    // returned. It runs on the thread Android answers on; nothing here moves it to the main
    // thread.
    listener->On("onSdkFinish", [callBack](const std::vector<Value>& args) -> Value {
        const int code = FromValue<int>(args.at(0));
        const std::string message = FromValue<std::string>(args.at(1));
        Log("Android wechat pay h5 init finish.code=" + std::to_string(code) + " message=" + message);
        if (callBack) callBack(ConvertCode(code), message, FromValue<std::string>(args.at(2)));
        return {};
    });
    // A missing extension is passed as an empty Value, which keeps it distinct from an empty text.
    Value text = extension ? Value(*extension) : Value();
    return _androidJavaObject.Call<bool>("init", text, Platform::Android::ProxyRef(listener));
}

// Opens the cashier and decides what its end means. Code 2000 with a usable order id starts a Poll
// whose result becomes the answer; otherwise the cashier's own code and data are the answer.
bool WechatPayH5::AndroidWechatPayH5::NativeBuy(const ordered_json& productDict, BuyItemCallBack callBack) {
    if (_androidJavaObject.IsNull()) {
        Log("Fail buy android wechat pay h5 while _androidJavaObject is null.");
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, kNoObject, std::string());
        return false;
    }
    // Read now and captured, since the listener needs it after this call is over; it stays empty
    // when the reply names no order.
    const std::optional<std::string> orderId = StoreChannel::MemberText(productDict, "order_id");
    auto listener = std::make_shared<JavaProxy>(kOnSDKFinish);
    listener->On("onSdkFinish", [orderId, callBack](const std::vector<Value>& args) -> Value {
        const int code = FromValue<int>(args.at(0));
        const std::string message = FromValue<std::string>(args.at(1));
        const std::string data = FromValue<std::string>(args.at(2));
        // Without an order id there is nothing to ask the pay service for, and a code other than
        // 2000 needs no polling: 2005, for example, is answered at once as
        // IAS_ERROR_MISSING_PARAMETER.
        if (code != 2000 || !orderId || Host::TextUtil::IsNullOrWhiteSpace(*orderId)) {
            Log("Android wechat pay h5 buy finish but not need to fetch status while fail or order_id "
                "invalid.code=" +
                std::to_string(code));
            if (callBack) callBack(ConvertCode(code), message, data);
            return {};
        }
        auto poll = std::make_shared<Poll>();
        poll->orderId = *orderId;
        // An order id "A1" gives "TimerId_WechatPayH5_A1".
        poll->timerId = kTimerIdPrefix + *orderId;
        poll->buyMessage = message;
        poll->inner = callBack;
        // The fields are filled in before the hand-over. Poll has no lock, so from here on only
        // the main thread may touch it.
        VynThreadMgr::RunInMainThread([poll] { poll->Start(); });
        return {};
    });
    return _androidJavaObject.Call<bool>("buy", Utils::CommonUtil::GetAndroidCurrentActivity(),
                                         StoreChannel::Dump(productDict), Platform::Android::ProxyRef(listener));
}

void WechatPayH5::Init(InitCallBack callBack, const Host::Any& extension) {
    Log("Init android platform WechatPayH5 pay.");
    std::shared_ptr<AndroidWechatPayH5> android;
    {
        // The lock covers making and copying the pointer only. The local copy keeps the wrapper
        // alive for the Java call, which runs without the lock.
        std::lock_guard lock(_mutex);
        if (!_androidWechatPayH5) _androidWechatPayH5 = std::make_shared<AndroidWechatPayH5>();
        android = _androidWechatPayH5;
    }
    try {
        // The boolean result is not used: a null Java object is answered inside, and a thrown
        // failure is answered by the catch below.
        android->NativeInit(callBack, StoreChannel::ExtensionText(extension));
    } catch (...) {
        StoreChannel::AnswerCaught("Exception init wechat H5.e=", callBack, std::string());
    }
}

void WechatPayH5::ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                              const Host::Any&) {
    Log("WechatPayH5 ProductList");
    // The flag selects the H5 log line; the records are those of the in-app channel.
    const std::string records = WechatPay::ProductRecords(products, true);
    if (callBack) callBack(Code::IAS_SUCCESS, "success!", records);
}

void WechatPayH5::Buy(const BuyItemInfo& info, const std::string&, BuyItemCallBack callBack,
                      const Host::Any& extension) {
    Log("WechatPayH5 Buy." + info.ProductID);
    try {
        ordered_json dict = StoreChannel::ParseObject(StoreChannel::ExtensionText(extension));
        std::shared_ptr<AndroidWechatPayH5> android;
        {
            std::lock_guard lock(_mutex);
            android = _androidWechatPayH5;
        }
        // Buy does not make the wrapper itself, so Init must have run before; otherwise the
        // purchase is answered with an error.
        if (!android) {
            Log("Fail buy with wechat H5 while androidWechatPayH5 null.");
            if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, "AndroidWechatPayH5 null.", std::string());
            return;
        }
        // From here on dict is an object that takes string keys. If the reply was unusable it
        // holds nothing but the Referer, and NativeBuy then finds no order id.
        if (!dict.is_object()) dict = ordered_json::object();
        // Set before the lambda below copies dict, so the Referer is part of the text sent to
        // verification as well as of the cashier's input.
        dict["Referer"] = Utils::VynSettings::Current()->wechatH5Referer;
        // The cashier's outcome: the order cancelled or verified on the pay service, then the app told.
        const auto inner = [dict, callBack](Code code, const std::string& message, Host::Any data) {
            // The outcome may come from the Android thread, when the cashier fails, or from a Poll
            // on the main thread. Both go through the main thread's queue, with everything
            // captured by value.
            VynThreadMgr::RunInMainThread([dict, callBack, code, message, data] {
                if (code != Code::IAS_SUCCESS)
                    SDKPayV3::HandleCancelOrder(StoreChannel::SafeGetString(dict, "order_id"), message, nullptr);
                else
                    SDKPayV3::HandleVerifyOrder(StoreChannel::Dump(dict), Provider::WECHAT_H5, nullptr, nullptr);
                // The app is told after the cancel or verify call has been issued, without waiting
                // for its result.
                if (callBack) callBack(code, message, data);
            });
        };
        // The callback passed on is the wrapped one, so every outcome, including a null Java
        // object, first cancels or verifies the order.
        android->NativeBuy(dict, inner);
    } catch (...) {
        StoreChannel::AnswerCaught("Exception buy with wechat H5.e=", callBack, std::string());
    }
}

std::string WechatPayH5::CreatePayload(const BuyItemInfo&, const std::string& jsonParam) {
    Log("WechatPayH5 CreatePayload");
    // Both channels build the payload in one place, so a change to the helper affects in-app and
    // H5 payments together.
    return WechatPay::WechatPayload(jsonParam);
}

}  // namespace Vyn
