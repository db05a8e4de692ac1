// The Google Play channel's object, its connection to the billing service, the heartbeat that
// verifies stored purchases again, and the foreground and background handling.
#include "services/Runtime/Pay/SDKPayGplayProxy.h"

#include <exception>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &SDKPayGplayProxy::BootstrapInit);

using Platform::Android::FromValue;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::ProxyRef;
using Platform::Android::Value;
using Code = SDKPayV3ErrorCode;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// IsServiceDisconnected passes both the message and the wanted text through this, so case and
// outer blanks don't affect the match.
std::string LowerTrimmed(std::string_view text) {
    return Host::TextUtil::ToLowerInvariant(Host::TextUtil::Trim(text));
}

}  // namespace

// ---- the object ----

SDKPayGplayProxy::SDKPayGplayProxy(std::string mode) : SDKPayV3Proxy(std::move(mode)) {}

SDKPayGplayProxy::~SDKPayGplayProxy() = default;

// Does nothing when the channel is already registered, so running it again keeps the existing
// object and its state.
void SDKPayGplayProxy::BootstrapInit() {
    if (Instance()) return;
    Register(std::make_shared<SDKPayGplayProxy>(Provider::GOOGLE_PAY));
}

// The lookup goes by provider name; the cast gives null when nothing, or a channel of another
// type, is registered under it.
std::shared_ptr<SDKPayGplayProxy> SDKPayGplayProxy::Instance() {
    return std::dynamic_pointer_cast<SDKPayGplayProxy>(P(std::string(Provider::GOOGLE_PAY)));
}

// The third argument is ignored: the callback gets nullopt in place of a list.
void SDKPayGplayProxy::ProductListRequest::NotifyProductListFinish(SDKPayV3ErrorCode code, const std::string& message,
                                                                   const std::string& /*data*/) const {
    if (ProductListCallBack) ProductListCallBack(code, message, std::nullopt);
}

// A listener call with fewer arguments than expected gives a null object instead of reading past
// the end.
JavaObject SDKPayGplayProxy::ObjectArg(const std::vector<Value>& args, std::size_t index) {
    return index < args.size() ? FromValue<JavaObject>(args[index]) : JavaObject();
}

// Holds the channel weakly while the step is queued, so a step that runs after the channel has
// gone does nothing. The step gets the live channel as its argument and must not capture a raw
// this.
void SDKPayGplayProxy::Post(std::function<void(SDKPayGplayProxy&)> step) {
    VynThreadMgr::RunInMainThread([weak = weak_from_this(), step = std::move(step)] {
        if (const auto self = weak.lock()) step(*self);
    });
}

// Copies the callback under the lock and calls it after release, because _mutex is not recursive
// and the callback may call back into the channel. The callback stays stored, so a later answer
// reaches it again.
void SDKPayGplayProxy::AnswerProductList(Code code, const std::string& message, const Host::Any& data) {
    GetProductListCallBack callback;
    {
        std::lock_guard lock(_mutex);
        callback = _getProductListCallback;
    }
    if (callback) callback(code, message, data);
}

// Works like AnswerProductList: copy under the lock, call outside it, and keep the callback for
// later purchase results.
void SDKPayGplayProxy::AnswerBuyItem(Code code, const std::string& message, const Host::Any& data) {
    BuyItemCallBack callback;
    {
        std::lock_guard lock(_mutex);
        callback = _buyItemCallback;
    }
    if (callback) callback(code, message, data);
}

void SDKPayGplayProxy::Init(InitCallBack callBack, const Host::Any& /*extension*/) {
    Log("VYN=>GPay init start.");
    // Stays false when the billing handle could not be made, so that case is answered as an error
    // just like a refusal.
    bool taken = false;
    if (const auto pay = GetGooglePay())
        taken = pay->Initial(mPurchasesUpdatedListener(), Utils::CommonUtil::GetAndroidCurrentActivity());
    // The message is the same for success and failure; callers must look at the code.
    if (callBack)
        callBack(taken ? Code::IAS_SUCCESS : Code::IAS_ERROR_UNKNOWN_ERROR, "Gplay pay init invoked", std::string());
    // The app events are followed even when the Android side refused, since the handlers check the
    // connection themselves.
    if (V3SDKManager* hub = V3SDKManager::Instance()) {
        const auto weak = weak_from_this();
        hub->RegisterEvent(
            V3SDKManager::V3EventType::OnApplicationEnterBackground,
            [weak](const V3SDKManager::EventArgs&) {
                // The handler holds the channel weakly, so the hub's registration does not keep it
                // alive.
                if (const auto self = weak.lock()) self->OnBackgroundChanged();
            },
            this);
        hub->RegisterEvent(
            V3SDKManager::V3EventType::OnApplicationEnterForeground,
            [weak](const V3SDKManager::EventArgs&) {
                if (const auto self = weak.lock()) self->OnForegroundChanged();
            },
            this);
    }
    Log("VYN<=GPay init finish.");
}

// Makes the handle on first use, under the lock so that two threads can't make two. If
// construction throws, the error is logged, null is returned and the next call tries again;
// callers have to check for null.
std::shared_ptr<GooglePay> SDKPayGplayProxy::GetGooglePay() {
    std::lock_guard lock(_mutex);
    if (!_googlePay) {
        try {
            _googlePay = std::make_shared<GooglePay>();
        } catch (const std::exception& e) {
            Log(std::string("VYN<=GPay GetGooglePay e:") + e.what());
        }
    }
    return _googlePay;
}

JavaObject SDKPayGplayProxy::EngrelActivity() {
    std::lock_guard lock(_mutex);
    // A null activity is not kept as final: the next call asks again. Once one is found, it is
    // returned from then on.
    if (!_engrel_activity) _engrel_activity = Utils::CommonUtil::GetAndroidCurrentActivity();
    return _engrel_activity;
}

// Made once and reused for each connection. The proxy is stored in the channel and its handlers
// hold the channel, so a strong pointer there would form a cycle that never frees either; hence
// the weak one.
ProxyRef SDKPayGplayProxy::mBillingClientStateListener() {
    std::lock_guard lock(_mutex);
    if (!_billing_client_state_listener) {
        auto proxy = std::make_shared<JavaProxy>("com.android.billingclient.api.BillingClientStateListener");
        const auto weak = weak_from_this();
        proxy->On("onBillingSetupFinished", [weak](const std::vector<Value>& args) -> Value {
            if (const auto self = weak.lock()) self->onBillingSetupFinished(ObjectArg(args, 0));
            return {};
        });
        proxy->On("onBillingServiceDisconnected", [weak](const std::vector<Value>&) -> Value {
            if (const auto self = weak.lock()) self->onBillingServiceDisconnected();
            return {};
        });
        _billing_client_state_listener = std::move(proxy);
    }
    return _billing_client_state_listener;
}

// Same lazy, weakly bound proxy as the state listener. Argument 0 is the billing result and
// argument 1 the purchases; a missing one arrives as a null object.
ProxyRef SDKPayGplayProxy::mPurchasesUpdatedListener() {
    std::lock_guard lock(_mutex);
    if (!_purchases_updated_listener) {
        auto proxy = std::make_shared<JavaProxy>("com.android.billingclient.api.PurchasesUpdatedListener");
        proxy->On("onPurchasesUpdated", [weak = weak_from_this()](const std::vector<Value>& args) -> Value {
            if (const auto self = weak.lock()) self->onPurchasesUpdated(ObjectArg(args, 0), ObjectArg(args, 1));
            return {};
        });
        _purchases_updated_listener = std::move(proxy);
    }
    return _purchases_updated_listener;
}

// ---- the connection ----

void SDKPayGplayProxy::startSetup() {
    Log("VYN=>GPay startSetup");
    try {
        auto slots = Utils::GlobalUtil::Slots();
        // Both retry marks are cleared before connecting, so the setup answer does not replay a
        // query or purchase left from an earlier disconnection.
        slots->sIsGetProductListDisconnectRetry.Set(false);
        slots->sIsBuyItemDisconnectRetry.Set(false);
        if (const auto inst = Instance()) inst->StartServiceConnection();
        Log("VYN<=GPay startSetup");
    } catch (const std::exception& e) {
        Log(std::string("VYN<=GPay startSetup ex:") + e.what());
    }
}

void SDKPayGplayProxy::StartServiceConnection() {
    Log("VYN=>GPay StartServiceConnection");
    // The handle is made on first use; asking before Init makes it without initialising it.
    if (const auto pay = GetGooglePay()) pay->StartConnection(mBillingClientStateListener());
}

// Does nothing unless setup had succeeded. The handle is copied under the lock, but the Java call
// runs outside it.
void SDKPayGplayProxy::EndConnection() {
    try {
        if (!_billingClientReady) return;
        std::shared_ptr<GooglePay> pay;
        {
            std::lock_guard lock(_mutex);
            pay = _googlePay;
        }
        if (pay) pay->EndConnection();
        _billingClientReady = false;
    } catch (const std::exception& e) {
        Log(std::string("VYN<=GPay EndConnection e:") + e.what());
    }
}

// Without a billing handle the answer is false, which OnSetupSucceeded reports as an unsupported
// store.
bool SDKPayGplayProxy::IsProductListFeatureSupported() {
    const auto pay = GetGooglePay();
    return pay && pay->IsProductListFeatureSupported();
}

// The code decides first: -1 is a disconnection whatever the message says. With another code, such
// as 6, the message must contain the known disconnection text, and a blank message never matches.
bool SDKPayGplayProxy::IsServiceDisconnected(int code, const std::string& message) {
    if (code == BillingResponseCode::SERVICE_DISCONNECTED) return true;
    const std::string text = LowerTrimmed(message);
    return !text.empty() && text.find(LowerTrimmed(Utils::GlobalUtil::sGoogleServiceDisconnected)) != std::string::npos;
}

// Success sets the ready flag at once on the calling thread and leaves the rest to
// OnSetupSucceeded on the main thread. A failure is reported to whichever operation was waiting
// for the connection, or uploaded when none was.
void SDKPayGplayProxy::onBillingSetupFinished(const JavaObject& billingResult) {
    const auto code = billingResult.Call<std::int32_t>("getResponseCode");
    const auto debugMessage = billingResult.Call<std::string>("getDebugMessage");
    if (code == BillingResponseCode::OK) {
        _billingClientReady = true;
        Post([](SDKPayGplayProxy& self) { self.OnSetupSucceeded(); });
        return;
    }
    Log(Host::Format("VYN=>GPay onBillingSetupFinished failed, Google responseCode:{0}, debugMessage:{1}", code,
                     debugMessage));
    // Puts the same code and debug message into the given text: code 3 with "x" gives
    // "responseCode:3, debugMessage:x". It captures by reference, so it must not be used in a
    // posted step.
    const auto fill = [&](const char* format) { return Host::Format(format, code, debugMessage); };
    auto slots = Utils::GlobalUtil::Slots();
    // The product query's callback, then a waiting all-products query's (which stays stored).
    const auto failProductList = [this](std::string message) {
        // The step owns its message, because it may run after this method has returned.
        Post([message = std::move(message)](SDKPayGplayProxy& self) {
            self.AnswerProductList(Code::IAS_ERROR_GOOGLE_SDK_ERROR, message, std::string());
            std::optional<ProductListRequest> request;
            {
                std::lock_guard lock(self._mutex);
                request = self._productListRequest;
            }
            if (request && request->ProductListCallBack)
                request->ProductListCallBack(Code::IAS_ERROR_GOOGLE_SDK_ERROR, message, std::nullopt);
        });
    };
    const auto failBuyItem = [this](std::string message) {
        Post([message = std::move(message)](SDKPayGplayProxy& self) {
            self.AnswerBuyItem(Code::IAS_ERROR_GOOGLE_SDK_ERROR, message, std::string());
        });
    };
    // The marks are tested in a fixed order and one branch runs per failed setup. The exchange
    // reads and clears in one step, so the same wait is not answered twice.
    if (isGetProductListSetup.exchange(false)) {
        failProductList(fill("Get Google product list has setup error, Google responseCode:{0}, debugMessage:{1}"));
    } else if (isBuyItemSetup.exchange(false)) {
        failBuyItem(fill("Do Google purchase has setup error, Google responseCode:{0}, debugMessage:{1}"));
    } else if (slots->sIsGetProductListDisconnectRetry.Get()) {
        slots->sIsGetProductListDisconnectRetry.Set(false);
        failProductList(fill("Retry Google product list has setup error, Google responseCode:{0}, debugMessage:{1}"));
    } else if (slots->sIsBuyItemDisconnectRetry.Get()) {
        slots->sIsBuyItemDisconnectRetry.Set(false);
        failBuyItem(fill("Retry Google purchase has setup error, Google responseCode:{0}, debugMessage:{1}"));
    } else if (!Utils::CommonUtil::IsApiInvokedTooQuick("GP_onBillingSetupFinished_Failed", 300)) {
        if (auto upload = Utils::UploadLogUtil::Instance())
            upload->UploadCallback("channel_pay_init", "IAS_ERROR_GOOGLE_SDK_ERROR",
                                   fill("onBillingSetupFinished failed, Google responseCode:{0}, debugMessage:{1}"),
                                   "gplay");
    }
}

// Runs on the main thread after a good setup: checks product support, looks for outstanding
// purchases, starts the heartbeat, then resumes the operation that had been waiting. It runs again
// after a reconnect, so its steps must bear repeating.
void SDKPayGplayProxy::OnSetupSucceeded() {
    Log("VYN=>GPay onBillingSetupFinished success");
    if (!IsProductListFeatureSupported()) {
        const std::string text = "product details are not supported by Play Store on the current device";
        Log(text);
        AnswerProductList(Code::GPLAY_STORE_NOT_SUPPORT, text, Host::Any());
        // A purchase that waited for this setup gets the same answer rather than none.
        if (isBuyItemSetup.exchange(false)) AnswerBuyItem(Code::GPLAY_STORE_NOT_SUPPORT, text, Host::Any());
        return;
    }
    QueryPurchaseAsync();
    InitHeartBeat();

    // The cached arguments are copied in one locked block, so they belong together, and the lock
    // is released before the calls below, which are then free to take it.
    std::optional<std::vector<std::string>> ids;
    std::optional<BuyItemInfo> info;
    std::string orderId;
    {
        std::lock_guard lock(_mutex);
        ids = _productListCache;
        info = _buyItemInfoCache;
        orderId = _orderIdCache.value_or("");
    }
    // A purchase resumes only with both its item and a non-blank order id; a missing id was turned
    // into "" above and fails this test.
    const bool purchaseReady = info && !Host::TextUtil::IsNullOrWhiteSpace(orderId);
    auto slots = Utils::GlobalUtil::Slots();
    // First-time waits come before disconnection retries. The first two pass false as the
    // internal-call argument, while the retries pass true.
    if (isGetProductListSetup.exchange(false)) {
        if (ids) {
            Log("To query gp play product list after isGetProductListSetup.");
            NativeGetProductList(ids, false);
        }
        std::optional<ProductListRequest> request;
        {
            std::lock_guard lock(_mutex);
            // Taken out rather than copied, so a later setup can't start the same request again.
            request = std::exchange(_productListRequest, std::nullopt);
        }
        if (request) ProductList(request->VynProductList, request->ProductListCallBack, request->Extension);
    } else if (isBuyItemSetup.exchange(false)) {
        if (purchaseReady) NativeBuyItem(*info, orderId, false);
    } else if (slots->sIsGetProductListDisconnectRetry.Get()) {
        // The retry mark is cleared only when there are ids to ask for; otherwise it stays set for
        // a later setup. The purchase retry below follows the same rule.
        if (ids) {
            slots->sIsGetProductListDisconnectRetry.Set(false);
            Log("To query gp play product list after isGetProductListDisconnectRetry.");
            NativeGetProductList(ids, true);
        }
    } else if (slots->sIsBuyItemDisconnectRetry.Get()) {
        if (purchaseReady) {
            slots->sIsBuyItemDisconnectRetry.Set(false);
            NativeBuyItem(*info, orderId, true);
        }
    }
}

void SDKPayGplayProxy::onBillingServiceDisconnected() {
    Log("VYN=>GPay BillingServiceDisconnected");
    auto slots = Utils::GlobalUtil::Slots();
    // Limits reconnecting in number and in pace. If the maximum were 3, counts 0 to 5 would
    // reconnect and 6 would stop. The count is not lowered here.
    if (slots->sInitGoogleServiceConnectRetryCount.Get() >= 2 * Utils::GlobalUtil::GOOGLE_SERVICE_CONNECT_RETRY_MAX ||
        Utils::CommonUtil::IsApiInvokedTooQuick("GP_onBillingServiceDisconnected", 300))
        return;
    // The old connection is closed first, which also clears the ready flag, so foreground events
    // don't query until the new setup succeeds.
    EndConnection();
    slots->sInitGoogleServiceConnectRetryCount.Set(slots->sInitGoogleServiceConnectRetryCount.Get() + 1);
    StartServiceConnection();
}

// ---- the heartbeat ----

void SDKPayGplayProxy::InitHeartBeat() {
    try {
        Log("Init google pay heart beat.");
        if (const auto timers = Utils::TimerManager::Instance())
            timers->RegisterTimer(
                timerId, static_cast<float>(heartBeatInterval),
                [weak = weak_from_this()] {
                    // The timer holds the channel weakly; a tick after the channel has gone does
                    // nothing.
                    if (const auto self = weak.lock()) self->HeartBeatCallback();
                },
                -1, true);
    } catch (const std::exception& e) {
        Log(std::string("Exception init google pay heart beat.e=") + e.what());
    }
}

// Drops ticks that come too close together, then moves the work to the main thread, where
// HeartBeatVerify applies a second, wider limit.
void SDKPayGplayProxy::HeartBeatCallback() {
    try {
        if (Utils::CommonUtil::IsApiInvokedTooQuick("GP_HeartBeatCallback", 300)) {
            Log("Heartbeat to verify order to quick.");
            return;
        }
        Post([](SDKPayGplayProxy& self) { self.HeartBeatVerify(); });
    } catch (const std::exception& e) {
        Log(std::string("VYN<=GPay HeartBeatCallback ex:") + e.what());
    }
}

void SDKPayGplayProxy::HeartBeatVerify() {
    // Steps queued while the main thread was busy can run back to back; this check, with its own
    // key, lets them verify once.
    if (Utils::CommonUtil::IsApiInvokedTooQuick("GP_HeartBeatCallbackRunInMainThread", 1000)) {
        Log("Heartbeat to verify order in main thread to quick.");
        return;
    }
    const auto list = DeserializeObject();
    // The logged number is the record count, with -1 for no readable file: no list logs -1, an
    // empty one 0, and neither is verified.
    Log("Heartbeat to verify order." + std::to_string(list ? static_cast<long long>(list->size()) : -1LL));
    if (list && !list->empty()) GplayVerifyOrder(*list, "HeartBeatCallback");
}

// Each stay in the background starts with the flag clear, so the next return queries the store
// unless the flag is set in between.
void SDKPayGplayProxy::OnBackgroundChanged() {
    Log("Reset _isEnterForegroundOnPurchaseUpdated while entry background.");
    _isEnterForegroundOnPurchaseUpdated = false;
}

void SDKPayGplayProxy::OnForegroundChanged() {
    // Without a connection there is nothing to query; OnSetupSucceeded runs the same query once
    // setup is done.
    if (!_billingClientReady) return;
    Log("To query google play while entry foreground.");
    if (!_isEnterForegroundOnPurchaseUpdated)
        QueryPurchaseAsync();
    else
        Log("No query google play while entry foreground.");
}

}  // namespace Vyn
