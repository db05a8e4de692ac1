// The Huawei pay channel: the HmsSDK calls, its listener, the completed-payment record of a paid
// purchase and its payload.
#include "services/Runtime/Pay/HmsPay.h"

#include <exception>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/LoadHooks.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Pay/StoreChannelSupport.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using nlohmann::ordered_json;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::Value;
namespace Text = StoreChannel;
using StoreChannel::CodeArg;
using StoreChannel::Log;
using StoreChannel::RecordObjectOf;
using StoreChannel::TextArg;

// Process-wide, as the load hooks are: every host runs the bootstrap before its first scene.
const Host::LoadHookRegistrar g_bootstrap(Host::LoadHookPhase::BeforeFirstScene, &HmsPay::BootstrapInit);

}  // namespace

void HmsPay::BootstrapInit() {
    PurchaseAnswerFlag::RegisterChannel<HmsPay>(Provider::HMS);
}

// Read anew on each call. The verification in Init, the delete in VerifySuccess and the keep in
// OnPaid have to meet on the same file, so they all go through here.
std::string HmsPay::HmsCompletePaymentPath() {
    return Utils::GlobalUtil::Slots()->sHmsCompletePaymentPath.Get();
}

JavaObject HmsPay::EngrelActivity() {
    return StoreChannel::KeptCurrentActivity(_engrelActivity, [] {
        if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogWarning("mEngrelActivity error!");
    });
}

// One listener for every answer; it reaches the channel while the channel lives.
Platform::Android::ProxyRef HmsPay::Listener() {
    // Built on first use and handed out again afterwards, so the Java side gets the same proxy
    // each time.
    if (_listener) return _listener;
    auto listener = std::make_shared<JavaProxy>(ListenerName);
    // The channel owns the listener and the listener owns these handlers. A shared_ptr captured
    // here would close that ring and the channel would never be freed.
    std::weak_ptr<HmsPay> weak = weak_from_this();
    listener->On("onInitCallBack", [weak](const std::vector<Value>& args) -> Value {
        if (auto self = weak.lock()) self->OnInitCallBack(CodeArg(args, 0), TextArg(args, 1));
        return {};
    });
    listener->On("onGetProductListCallBack", [weak](const std::vector<Value>& args) -> Value {
        // A missing third argument becomes an empty Value, which OnGetProductListCallBack treats
        // as no list.
        if (auto self = weak.lock())
            self->OnGetProductListCallBack(CodeArg(args, 0), TextArg(args, 1), args.size() > 2 ? args[2] : Value{});
        return {};
    });
    listener->On("onBuyItemCallBack", [weak](const std::vector<Value>& args) -> Value {
        if (auto self = weak.lock()) self->OnBuyItemCallBack(CodeArg(args, 0), TextArg(args, 1), TextArg(args, 2));
        return {};
    });
    listener->On("onLogoutCallBack", [](const std::vector<Value>&) -> Value { return {}; });
    // Stored after the handlers are in place: if building throws, the member stays empty and the
    // next call starts afresh.
    _listener = std::move(listener);
    return _listener;
}

void HmsPay::Init(InitCallBack callBack, const Host::Any&) {
    try {
        // Set before the Java call, so it records that Init was entered, not that it succeeded.
        // OnForegroundChanged looks at this flag alone.
        _isInit = true;
        // Stored before "initialize" because the answer comes through the listener, which reads
        // this member and could be called before the Java call returns.
        _initCallBack = callBack;
        JavaClass(ClassName).CallStatic("initialize", EngrelActivity(), std::string("pay"), Listener());
        // Takes up the records that earlier runs left in the file, such as those OnPaid kept while
        // there was no character token. It does not wait for onInitCallBack.
        SDKPayV3::QueryCacheCompletePaymentAndVerifyOrder(HmsCompletePaymentPath(), Provider::HMS);
    } catch (const std::exception& e) {
        // Answers directly on the calling thread, unlike the listener's answers, which go through
        // RunInMainThread.
        if (callBack) callBack(SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, e.what(), std::string());
    }
}

void HmsPay::ProductList(const std::vector<std::string>& products, GetProductListCallBack callBack, const Host::Any&) {
    try {
        // The listener's answer carries no request id, so it goes to the callback stored last.
        _getProductListCallBack = callBack;
        // The ids are copied one by one into a Java list; an empty vector still sends a request,
        // with an empty list.
        JavaObject list("java.util.ArrayList");
        for (const auto& id : products) list.Call<bool>("add", id);
        JavaClass(ClassName).CallStatic("getProductList", list);
    } catch (const std::exception& e) {
        if (callBack) callBack(SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, e.what(), std::string());
    }
}

void HmsPay::Buy(const BuyItemInfo& info, const std::string& orderID, BuyItemCallBack callBack, const Host::Any&) {
    try {
        Log("HmsPay...Buy: " + orderID);
        _buyItemCallBack = callBack;
        // Just the product and order ids cross over. OnBuyItemCallBack gets the order id back from
        // the "order_id" field of the answer's JSON, not from a member.
        JavaClass(ClassName).CallStatic("buyItem", info.ProductID, orderID);
    } catch (const std::exception& e) {
        if (callBack) callBack(SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, e.what(), std::string());
    }
}

// Works from the "iap_data" field of the record and ignores both ids. OnPaid passes the record it
// has just kept as JSON text.
void HmsPay::ConsumeProduct(const std::string&, const std::string&, const Host::Any& extensions) {
    try {
        const auto record = RecordObjectOf(extensions);
        if (!record) return;
        const std::string iapData = Text::SafeGetString(*record, "iap_data");
        // Text shorter than two characters cannot hold even the empty object "{}", so an empty or
        // one-character value is not sent to the store.
        if (Text::Characters(iapData) >= 2) JavaClass(ClassName).CallStatic("consumePurchase", iapData);
    } catch (const std::exception& e) {
        Log(Host::Format("ConsumeProduct exception: {0}", e.what()));
    }
}

void HmsPay::VerifySuccess(const std::string&, const std::string&, const Host::Any& extensions) {
    try {
        const auto record = RecordObjectOf(extensions);
        if (!record) return;
        // Removes the record that OnPaid kept, so that the next Init no longer finds it to verify.
        SDKPayV3::DeleteCompletePayment(HmsCompletePaymentPath(), Text::RecordOf(*record));
    } catch (const std::exception& e) {
        Log(Host::Format("VerifySuccess exception: {0}", e.what()));
    }
}

std::string HmsPay::CreatePayload(const BuyItemInfo& info, const std::string& jsonParam) {
    // Blank input gives an empty payload without being parsed.
    if (Host::TextUtil::IsNullOrWhiteSpace(jsonParam)) return {};
    return Text::HuaweiPayload(info, Text::ParseObject(jsonParam));
}

void HmsPay::OnInitCallBack(std::int32_t code, const std::string& message) {
    Log(Host::Format("HmsPayListener onInitCallBack code: {0}, message: {1}", code, message));
    // The listener's handlers may run off the main thread, so the stored callback is read and
    // called only inside the posted task. The shared_from_this capture keeps the channel alive
    // until that task has run.
    VynThreadMgr::RunInMainThread([self = shared_from_this(), code, message] {
        if (self->_initCallBack)
            self->_initCallBack(
                code == Success ? SDKPayV3ErrorCode::IAS_SUCCESS : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, message,
                std::string());
    });
}

void HmsPay::OnGetProductListCallBack(std::int32_t code, const std::string& message, const Value& productInfoList) {
    // The type test has to come first: std::get on another alternative would throw. The second
    // half rules out a null reference. The result only feeds the log line.
    const bool hasList = std::holds_alternative<Platform::Android::ObjectRef>(productInfoList) &&
                         std::get<Platform::Android::ObjectRef>(productInfoList);
    Log(Host::Format("HmsPayListener onGetProductListCallBack code: {0}, message: {1}, productInfoList: {2}", code,
                     message, hasList ? "java.util.ArrayList" : "null"));
    // The Java list is turned into text here, before the hop, so the posted task carries a plain
    // string and no Java reference.
    Text::ProductListText list = Text::ReadProductList(Text::ObjectOf(productInfoList), {"getProductId", "getPrice"});
    if (!list.failure.empty()) {
        Log(Host::Format("HmsPayListener onGetProductListCallBack exception: {0}", list.failure));
        // A failed read discards whatever was gathered, so the game gets the default text and not
        // part of a list.
        list = {};
    }
    Log(Host::Format("VYN...HMS onGetProductListCallBack success size: {0}", list.size));
    VynThreadMgr::RunInMainThread([self = shared_from_this(), code, message, json = std::move(list.json)] {
        if (self->_getProductListCallBack)
            self->_getProductListCallBack(
                code == Success ? SDKPayV3ErrorCode::IAS_SUCCESS : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, message,
                json);
    });
}

void HmsPay::OnBuyItemCallBack(std::int32_t code, const std::string& message, const std::string& productResultInfo) {
    // Reporting is a side matter: whatever it throws is swallowed so that the purchase answer
    // below is still handled.
    try {
        if (auto upload = Utils::UploadLogUtil::Instance())
            upload->UploadCallback("hms_buy_call_back", std::to_string(code), message, Provider::HMS,
                                   productResultInfo);
    } catch (...) {
    }
    // Set for failed and cancelled purchases too, since it comes before the code is examined.
    // OnForegroundChanged consults the same object.
    _isEnterForegroundOnPurchaseUpdated.Set();
    Log(Host::Format("HmsPayListener onBuyItemCallBack code: {0}, message: {1}", code, message));

    const ordered_json result = Text::ParseObject(productResultInfo);
    // Read before the code is checked because both paths need it: the failure path to cancel the
    // order, the paid path for the record.
    const std::string orderId = Text::SafeGetString(result, "order_id");
    if (code != Success) {
        VynThreadMgr::RunInMainThread([self = shared_from_this(), code, message, productResultInfo, orderId] {
            // The order is cancelled with the pay service before the game is told. Code 2 reaches
            // the game as IAS_ERROR_PAYMENT_IS_CANCEL and any other failing code as
            // IAS_ERROR_UNKNOWN_ERROR, but the order is cancelled in both cases.
            SDKPayV3::HandleCancelOrder(orderId, message);
            if (self->_buyItemCallBack)
                self->_buyItemCallBack(code == 2 ? SDKPayV3ErrorCode::IAS_ERROR_PAYMENT_IS_CANCEL
                                                 : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR,
                                       message, productResultInfo);
        });
        return;
    }
    // The store's field names change here: "in_app_purchase_data" becomes "iap_data" and
    // "in_app_signature" becomes "signature". ConsumeProduct and OnPaid look fields up by the new
    // names, so a rename has to be made there too.
    PaymentRecord record = {{"iap_data", Text::SafeGetString(result, "in_app_purchase_data")},
                            {"signature", Text::SafeGetString(result, "in_app_signature")},
                            {"order_id", orderId},
                            {"product_id", Text::SafeGetString(result, "product_id")}};
    // The file work, the token check and the game's callback all happen in OnPaid, so the whole
    // paid path is moved to the main thread.
    VynThreadMgr::RunInMainThread([self = shared_from_this(), message, productResultInfo, record = std::move(record)] {
        self->OnPaid(message, productResultInfo, record);
    });
}

void HmsPay::OnPaid(const std::string& message, const std::string& productResultInfo, PaymentRecord record) {
    // Serialised before KeepRecord is handed the record; the consumption and the verification
    // below both use this one text.
    const std::string json = Text::RecordJson(record);
    // Unkept, the purchase stays unconsumed with the store, which hands it again later; it is no
    // success for the game.
    if (!Text::KeepRecord(HmsCompletePaymentPath(), record)) {
        if (_buyItemCallBack)
            _buyItemCallBack(SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, "pay record not kept", productResultInfo);
        return;
    }
    // Without a character token the pay service cannot be asked now: the record stays in the file
    // for the next Init's verification, the store purchase stays unconsumed until then, and the
    // game is not answered yet.
    if (Utils::GlobalUtil::Slots()->sCharacterJwtToken.Get().empty()) {
        Log("hms pay...onBuyItemCallBack error: GlobalUtil.sCharacterJwtToken is empty");
        return;
    }
    // Find gives null for an absent key, hence the empty-string fallbacks in the next call.
    const std::string* productId = CompletePaymentCodec::Find(record, "product_id");
    const std::string* orderId = CompletePaymentCodec::Find(record, "order_id");
    // The record is on file by now, so a run that ends between here and the end of the
    // verification leaves it for the next Init.
    ConsumeProduct(productId ? *productId : std::string(), orderId ? *orderId : std::string(), json);
    SDKPayV3::HandleVerifyOrder(json, Provider::HMS, nullptr, nullptr);
    // Success is reported without waiting for a verification result: it means that the purchase
    // was paid, kept and passed on for verification.
    if (_buyItemCallBack) _buyItemCallBack(SDKPayV3ErrorCode::IAS_SUCCESS, message, productResultInfo);
}

void HmsPay::OnForegroundChanged() {
    // Before Init there is no initialised Java side to ask, so the change is ignored.
    if (!_isInit) return;
    // The query is handed to the flag object instead of being run here, which ties it to the
    // purchase answers marked in OnBuyItemCallBack. The lambda captures nothing and catches its
    // own failures, so a failed query costs a log line.
    _isEnterForegroundOnPurchaseUpdated.OnForeground([] {
        try {
            JavaClass(ClassName).CallStatic("queryPurchaseData");
        } catch (const std::exception& e) {
            Log(Host::Format("HmsPay queryPurchaseData exception: {0}", e.what()));
        }
    });
}

// Has no _isInit check, so the flag object also hears of background changes that come before Init.
void HmsPay::OnBackgroundChanged() {
    _isEnterForegroundOnPurchaseUpdated.OnBackground();
}

}  // namespace Vyn
