// The Catappult store channel: init with the public key, product records, purchases kept in the
// channel's completed-payment file until verified, and the heartbeat that verifies them again.
#include "services/Runtime/Pay/CatappultPay.h"

#include <exception>
#include <span>

#include "host/base/Base64.h"
#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/loop/LoadHooks.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using nlohmann::ordered_json;
using Platform::Android::FromValue;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;
using StoreChannel::GetText;
using StoreChannel::Log;
using Code = SDKPayV3ErrorCode;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &CatappultPay::BootstrapInit);

constexpr const char* kNoKey = "CatappultPay pay init failed,publicKey is empty.";

// The store's own number is lost here: zero becomes success and everything else one general error,
// so callers can tell failures apart by the message alone. OnBuy sorts out its cancel code itself
// and does not come through here.
Code Result(int code) {
    return code == 0 ? Code::IAS_SUCCESS : Code::IAS_ERROR_UNKNOWN_ERROR;
}

// The object's text form for a log line: its toString, else its class name.
std::string TextForm(const JavaObject& object) {
    // OnBuy logs the purchase before it has looked at the code, so a null object is an ordinary
    // argument here.
    if (object.IsNull()) return "null";
    // A toString that throws must not stop a purchase from being handled just for the sake of its
    // log line.
    try {
        return object.Call<std::string>("toString");
    } catch (const std::exception&) {
        return object.ClassName();
    }
}

// The keys are a contract with the rest of the channel: ConsumeProduct and HeartBeatVerify look
// records up by order_id, and CreatePayload reads order_id, product_id, signature and receipt. The
// order id is the developer payload that Buy handed to the store. The signature arrives as raw
// bytes and is Base64 encoded so that it fits a text record. Java calls may throw, which OnBuy
// catches.
PaymentRecord PurchaseRecord(const JavaObject& purchase) {
    const auto signature = purchase.Call<std::vector<std::uint8_t>>("getSignature");
    return {{"product_id", GetText(purchase, "getSku")},
            {"order_id", GetText(purchase, "getDeveloperPayload")},
            {"purchase_token", GetText(purchase, "getToken")},
            {"signature", Host::Base64::Encode(std::span<const std::uint8_t>(signature))},
            {"receipt", GetText(purchase, "getOriginalJson")}};
}

}  // namespace

void CatappultPay::BootstrapInit() {
    // A channel that is already registered stays, along with the callbacks it holds. It has to be
    // made with make_shared: weak_from_this gives an empty pointer for an object no shared_ptr
    // owns, and then each callback below would do nothing.
    if (!SDKPayV3Proxy::P(Provider::CATAPPULT))
        SDKPayV3Proxy::Register(std::make_shared<CatappultPay>(Provider::CATAPPULT));
}

std::string CatappultPay::FilePath() {
    return Utils::GlobalUtil::Slots()->sCatappultCompletePaymentPath.Get();
}

Platform::Android::ProxyRef CatappultPay::NewListener() {
    auto listener = std::make_shared<JavaProxy>(kListener);
    // The Java side may hold the listener longer than the channel lives, so the handlers keep a
    // weak pointer and lock it for the length of one call. With the channel gone they read no
    // arguments and return an empty value. A missing argument makes at() throw instead of reading
    // past the end.
    const std::weak_ptr<CatappultPay> self = weak_from_this();
    listener->On("onInitCallback", [self](const std::vector<Value>& args) -> Value {
        if (auto channel = self.lock())
            channel->OnInit(FromValue<int>(args.at(0)), FromValue<std::string>(args.at(1)),
                            FromValue<std::string>(args.at(2)));
        return {};
    });
    listener->On("onGetProductListCallback", [self](const std::vector<Value>& args) -> Value {
        if (auto channel = self.lock())
            channel->OnProductList(FromValue<int>(args.at(0)), FromValue<std::string>(args.at(1)),
                                   FromValue<JavaObject>(args.at(2)));
        return {};
    });
    listener->On("onBuyItemCallback", [self](const std::vector<Value>& args) -> Value {
        if (auto channel = self.lock())
            channel->OnBuy(FromValue<int>(args.at(0)), FromValue<std::string>(args.at(1)),
                           FromValue<JavaObject>(args.at(2)));
        return {};
    });
    return listener;
}

void CatappultPay::Init(InitCallBack callBack, const Host::Any&) {
    Log("CatappultPay pay init.");
    {
        // The callback is stored before the store is called, because the answer comes in on
        // another thread and OnInit reads this member. The lock is released before the Java call.
        std::lock_guard lock(_mutex);
        _initCallBack = callBack;
    }
    // The client configuration wins; the pay configuration is asked only when the first gives an
    // empty key, and it may itself be null.
    std::string key = SDKAuthParameterTool::GetValue(AuthParameterKey::CatappultPublicKey);
    if (key.empty()) {
        const auto config = Utils::GlobalUtil::Slots()->sPayConfig.Get();
        if (config) key = config->CatapplutPublicKey;
    }
    if (key.empty()) {
        Log(kNoKey);
        // Answered on the caller's own stack, before Init returns, through the parameter and not
        // the stored member.
        if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, kNoKey, std::string());
        return;
    }
    try {
        // Fetching the activity and building the listener happen inside the try as well, so a
        // failure in either is answered like a failed Java call.
        JavaClass(kClassName).CallStatic("init", key, _engrelActivity.Get(), NewListener());
    } catch (...) {
        // The store never saw the request: answer it here rather than never.
        StoreChannel::AnswerCaught("CatappultPay pay init exception:", callBack, std::string());
    }
}

void CatappultPay::OnInit(int code, const std::string& message, const std::string& data) {
    Log(Host::Format("CatappultPay onInitCallback code:{0},message:{1},data:{2}", code, message, data));
    InitCallBack callBack;
    {
        // Copied under the lock and called after it is released: a callback that calls Init again
        // would otherwise lock the same non-recursive mutex twice. Unlike the product and purchase
        // answers, this one is not posted to the main thread but runs on the thread the store
        // called on.
        std::lock_guard lock(_mutex);
        callBack = _initCallBack;
    }
    if (callBack) callBack(Result(code), message, data);
    // Only a successful init starts the heartbeat, and it does so after the caller has had its
    // answer. Records left in the file by an earlier run are then picked up by the ticks.
    if (code == 0) InitHeartBeat();
}

void CatappultPay::ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack,
                               const Host::Any&) {
    Log("CatappultPay ProductList");
    {
        std::lock_guard lock(_mutex);
        _getProductListCallBack = callBack;
    }
    try {
        std::vector<std::optional<std::string>> ids(products.begin(), products.end());
        const JavaObject list = Utils::CommonUtil::ConvertList2AndroidArrayList(ids);
        JavaClass(kClassName).CallStatic("getProductList", list);
    } catch (...) {
        // The text is copied out now, since the exception is no longer current when the lambda
        // runs at a later pump.
        const std::string e = Host::CaughtException::Current().message;
        Log("CatappultPay ProductList exception:" + e);
        VynThreadMgr::RunInMainThread([callBack, e] {
            if (callBack) callBack(Code::IAS_ERROR_UNKNOWN_ERROR, e, std::string());
        });
    }
}

void CatappultPay::OnProductList(int code, const std::string& message, const JavaObject& list) {
    Log(Host::Format("CatappultPay onGetProductListCallback code:{0},message:{1}", code, message));
    // The Java list is read on the thread that delivered it, so that only plain text crosses to
    // the main thread.
    const StoreChannel::ProductListText products =
        StoreChannel::ReadProductList(list, {"getSku", "getPrice", "getPriceCurrencyCode", true});
    // The records read so far are answered; the rest of a list that cannot be read is dropped.
    if (!products.failure.empty()) Log("CatappultPay read product list exception:" + products.failure);
    const std::string json = products.json;
    const std::weak_ptr<CatappultPay> self = weak_from_this();
    VynThreadMgr::RunInMainThread([self, code, message, json] {
        auto channel = self.lock();
        if (!channel) return;
        GetProductListCallBack callBack;
        {
            // There is one slot for the callback, and it is read when the lambda runs, not when
            // the store answered: whichever ProductList call stored its callback last receives
            // this answer.
            std::lock_guard lock(channel->_mutex);
            callBack = channel->_getProductListCallBack;
        }
        if (callBack) callBack(Result(code), message, json);
    });
}

void CatappultPay::Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack,
                       const Host::Any&) {
    Log("CatappultPay buy started...");
    {
        std::lock_guard lock(_mutex);
        _buyItemCallBack = callBack;
    }
    try {
        // The order id passed here comes back as the purchase's developer payload, which
        // PurchaseRecord stores as order_id. That is what ties the paid purchase to its order.
        JavaClass(kClassName).CallStatic("buyItem", info.ProductID, orderID);
    } catch (...) {
        StoreChannel::AnswerCaught("CatappultPay buy exception:", callBack, std::string());
    }
}

void CatappultPay::OnBuy(int code, const std::string& message, const JavaObject& purchase) {
    Log("Native BuyItem CallBack code: " + std::to_string(code) + ",message: " + message +
        ",purchase: " + TextForm(purchase));
    const std::weak_ptr<CatappultPay> self = weak_from_this();
    // Shared by each way out of OnBuy and meant to run on the main thread. It fetches the callback
    // at that moment, calls it without holding the lock, and does nothing if the channel has gone.
    const auto answer = [self](Code result, const std::string& text, Host::Any data) {
        auto channel = self.lock();
        if (!channel) return;
        BuyItemCallBack callBack;
        {
            std::lock_guard lock(channel->_mutex);
            callBack = channel->_buyItemCallBack;
        }
        if (callBack) callBack(result, text, std::move(data));
    };
    // A code of 0 without a purchase object is a failure too. So code 2 answers as cancelled,
    // while code 0 with a null purchase, or another code such as 5, answers as an unknown error.
    // The data on these paths is an empty string, not a Java object.
    if (code != 0 || purchase.IsNull()) {
        const Code result = code == 2 ? Code::IAS_ERROR_PAYMENT_IS_CANCEL : Code::IAS_ERROR_UNKNOWN_ERROR;
        VynThreadMgr::RunInMainThread([answer, result, message] { answer(result, message, std::string()); });
        return;
    }
    PaymentRecord record;
    try {
        record = PurchaseRecord(purchase);
    } catch (...) {
        // A purchase object that cannot be read cannot be kept or verified: answered, not lost silently.
        const std::string e = Host::CaughtException::Current().message;
        Log("CatappultPay read purchase exception:" + e);
        VynThreadMgr::RunInMainThread([answer, e] { answer(Code::IAS_ERROR_UNKNOWN_ERROR, e, std::string()); });
        return;
    }
    // The order matters: the record is on file before verification starts, so if the process stops
    // in between, the heartbeat still finds it. The caller hears last.
    VynThreadMgr::RunInMainThread([self, answer, record, message, purchase] {
        auto channel = self.lock();
        if (!channel) return;
        const std::string json = StoreChannel::RecordJson(record);
        // Unkept, the purchase could be lost: no success, and the store keeps it unconsumed.
        if (!StoreChannel::KeepRecord(channel->FilePath(), record)) {
            answer(Code::IAS_ERROR_UNKNOWN_ERROR, "pay record not kept", purchase);
            return;
        }
        // What verification yields is not looked at here. The success that follows means paid and
        // kept, not verified.
        SDKPayV3::HandleVerifyOrder(json, Provider::CATAPPULT, nullptr, nullptr);
        answer(Code::IAS_SUCCESS, message, purchase);
    });
}

std::string CatappultPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) {
    Log("VYN...Catappult CreatePayload.length=" + std::to_string(jsonParam.size()));
    // No record text means an empty payload, with no attempt to parse it.
    if (jsonParam.empty()) return {};
    // The keys read below are those PurchaseRecord writes; its purchase_token does not go into the
    // payload.
    const ordered_json data = StoreChannel::ParseObject(jsonParam);
    const auto get = [&](const char* key) { return StoreChannel::SafeGetString(data, key); };
    return StoreChannel::Payload("client_order_id=" + get("order_id") + "&for_user=" + info.AccountID +
                                 "&server_id=" + info.ServerID + "&product_id=" + get("product_id") +
                                 "&signature=" + get("signature") + "&receipt=" + get("receipt"));
}

bool CatappultPay::SaveCompletePayment(const PaymentRecord& record) {
    return SDKPayV3::SaveCompletePayment(FilePath(), record);
}

void CatappultPay::ConsumeProduct(const std::string&, const std::string& vynOrderID, const Host::Any&) {
    const std::string path = FilePath();
    // No list and an empty list are treated alike: there is nothing to remove, so the file is not
    // written.
    auto list = SDKPayV3::DeserializeObject(path);
    if (!list || list->empty()) {
        Host::Log::Warning("ConsumeProduct local list is empty!");
        return;
    }
    for (auto it = list->begin(); it != list->end(); ++it) {
        // A record without an order_id is passed over and stays in the file. The product id plays
        // no part in the match.
        const std::string* id = CompletePaymentCodec::Find(*it, "order_id");
        if (!id || *id != vynOrderID) continue;
        // Erasing invalidates the iterator, so the loop must end here; one call removes at most
        // one record. The whole remaining list is then written back, even when it has become
        // empty.
        list->erase(it);
        SDKPayV3::SerializeObject(path, &*list);
        return;
    }
}

void CatappultPay::InitHeartBeat() {
    Log("Init catappult pay heart beat.");
    try {
        const auto timers = Utils::TimerManager::Instance();
        // Thrown so that a missing timer service ends in the same log line as other failures.
        // Nothing escapes into OnInit, which runs inside the store's callback.
        if (!timers) throw std::runtime_error("no timer service");
        // The timer holds the channel weakly, so a running heartbeat does not keep it alive.
        const std::weak_ptr<CatappultPay> self = weak_from_this();
        timers->RegisterTimer(
            kTimerId, static_cast<float>(heartBeatInterval),
            [self] {
                if (auto channel = self.lock()) channel->HeartBeatCallback();
            },
            -1, true);
    } catch (...) {
        Log(Host::CaughtException::Current().message);
    }
}

void CatappultPay::HeartBeatCallback() {
    try {
        // The first of two guards, each under its own name. This one holds back ticks; the one in
        // HeartBeatVerify holds back work that piled up while the main thread was not being pumped
        // and then runs in one go.
        if (Utils::CommonUtil::IsApiInvokedTooQuick("Catappult_HeartBeatCallback", 300)) {
            Log("Heartbeat to verify order to quick.");
            return;
        }
        const std::weak_ptr<CatappultPay> self = weak_from_this();
        VynThreadMgr::RunInMainThread([self] {
            if (auto channel = self.lock()) channel->HeartBeatVerify();
        });
    } catch (...) {
        Log("VYN<=Catappult HeartBeatCallback ex:" + Host::CaughtException::Current().message);
    }
}

void CatappultPay::HeartBeatVerify() {
    if (Utils::CommonUtil::IsApiInvokedTooQuick("Catappult_HeartBeatCallbackRunInMainThread", 1000)) {
        Log("Heartbeat to verify order in main thread to quick.");
        return;
    }
    // The file is read afresh on each beat, so records added or consumed since the last one are
    // taken into account. The log shows -1 for no list and 0 for an empty one.
    const auto list = SDKPayV3::DeserializeObject(FilePath());
    Log("Heartbeat to verify order." + std::to_string(list ? static_cast<long long>(list->size()) : -1));
    if (!list) return;
    for (const PaymentRecord& record : *list) {
        const std::string* orderId = CompletePaymentCodec::Find(record, "order_id");
        // Asking again for an order whose retries are under way would verify it twice in parallel.
        // A record without an order_id cannot be checked for that and is sent on each beat.
        if (orderId && SDKPayV3::IsVerifyRetrying(*orderId)) continue;  // its chain comes back by itself
        SDKPayV3::HandleVerifyOrder(StoreChannel::RecordJson(record), Provider::CATAPPULT, nullptr, nullptr);
    }
}

}  // namespace Vyn
