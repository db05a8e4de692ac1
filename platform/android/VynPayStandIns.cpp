// The store classes' pay halves (VynPay.h): Huawei's purchases on HmsSDK and Flexion's billing,
// both selling through the scripted store and answering their kept listener on the Android thread.
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaObject.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynLogin.h"
#include "platform/android/VynPay.h"

namespace Platform::Android {

namespace {

constexpr const char* kHmsProductClass = "com.vyn.sdk.pay.hms.HmsProductInfo";
constexpr const char* kFlexionItemClass = "com.vyn.sdk.pay.flexion.FlexionItem";
constexpr const char* kFlexionPurchaseClass = "com.vyn.sdk.pay.flexion.FlexionPurchase";

StandInRecord<VynPaySettings> g_state;

VynPaySettings Current() {
    return g_state.Current();
}

void Record(const Invocation& call) {
    g_state.Record(call);
}

void Keep(const std::string& key, const Value& listener) {
    g_state.Keep(key, listener);
}

// Called on the Android thread, so it runs after the work the call itself posted.
void Answer(const std::string& key, std::string method, std::vector<Value> args) {
    g_state.Notify(key, std::move(method), std::move(args));
}

// The ids an Android list holds (texts only).
std::vector<std::string> Ids(const Invocation& call, std::size_t index) {
    std::vector<std::string> ids;
    if (const auto* items = call.Arg<JavaObject>(index).State<std::vector<Value>>())
        for (const Value& item : *items)
            if (const auto* id = std::get_if<std::string>(&item)) ids.push_back(*id);
    return ids;
}

// An Android list of one object of `className` per product, each holding the product.
Value ProductList(const std::vector<StoreProduct>& products, const char* className) {
    std::vector<Value> items;
    for (const auto& product : products) items.push_back(JavaObject::Make(className, product).Ref());
    return JavaObject::Make("java.util.ArrayList", std::move(items)).Ref();
}

// ---- Huawei ----

// The result text of a Huawei purchase.
std::string HmsResult(const StorePurchase& p) {
    return nlohmann::ordered_json{{"in_app_purchase_data", p.json},
                                  {"in_app_signature", p.signature},
                                  {"order_id", p.payload},
                                  {"product_id", p.productId}}
        .dump();
}

void HmsAnswerPurchase(const StorePurchase& p) {
    std::int32_t code = 0;
    if (p.outcome == StoreOutcome::Cancelled) code = 2;
    if (p.outcome == StoreOutcome::Failed) code = Current().hmsFailureCode;
    Answer(kHmsPayListenerKey, "onBuyItemCallBack", {code, p.message, HmsResult(p)});
}

StandInClass HmsProduct() {
    StandInClass c(kHmsProductClass);
    AddTextGetters<StoreProduct>(c, {{"getProductId", &StoreProduct::id}, {"getPrice", &StoreProduct::price}});
    return c;
}

// ---- Flexion ----

void FlexionAnswerPurchase(const StorePurchase& p) {
    if (p.outcome == StoreOutcome::Paid) {
        Answer(kFlexionSdkClass, "onBuyItemCallBack",
               {std::int32_t{0}, p.message, JavaObject::Make(kFlexionPurchaseClass, p).Ref()});
        return;
    }
    const std::int32_t code = p.outcome == StoreOutcome::Cancelled ? 2 : Current().flexionFailureCode;
    Answer(kFlexionSdkClass, "onBuyItemCallBack", {code, p.message, Value{}});
}

StandInClass Flexion() {
    using T = Type;
    StandInClass c(kFlexionSdkClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Static("initAndSetUp", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        Record(call);
        return {};
    });
    c.Static("initialize", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        Record(call);
        Keep(kFlexionSdkClass, call.args.at(1));
        const auto code = Current().flexionInitCode;
        Answer(kFlexionSdkClass, "onInitCallBack",
               {code, std::string(code == 0 ? "success" : "init failed"), std::string()});
        return {};
    });
    c.Static("getProductList", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto code = Current().flexionProductListCode;
        Answer(kFlexionSdkClass, "onGetProductListCallBack",
               {code, std::string(code == 0 ? "success" : "query failed"),
                ProductList(ScriptedStore::Find(Ids(call, 0)), kFlexionItemClass)});
        return {};
    });
    c.Static("buyItem", {T::String, T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        ScriptedStore::Buy(kFlexionStore, call.Arg<std::string>(0), call.Arg<std::string>(1), &FlexionAnswerPurchase);
        return {};
    });
    // Consumes the oldest owned purchase of the product.
    c.Static("consumePurchase", {T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        for (const auto& p : ScriptedStore::Owned(kFlexionStore))
            if (p.productId == call.Arg<std::string>(0)) {
                ScriptedStore::Consume(kFlexionStore, p.token);
                break;
            }
        return {};
    });
    c.Static("getPaymentChannel", {T::Object}, T::String, [](const Invocation& call) -> Value {
        Record(call);
        return Current().flexionPaymentChannel;
    });
    return c;
}

StandInClass FlexionItem() {
    StandInClass c(kFlexionItemClass);
    AddTextGetters<StoreProduct>(c, {{"getId", &StoreProduct::id},
                                     {"getPrice", &StoreProduct::price},
                                     {"getPriceCurrencyCode", &StoreProduct::currency}});
    return c;
}

StandInClass FlexionPurchase() {
    StandInClass c(kFlexionPurchaseClass);
    c.Method("getItem", {}, Type::Object, [](const Invocation& call) -> Value {
        const auto* p = call.self.State<StorePurchase>();
        if (!p) return {};
        return JavaObject::Make(kFlexionItemClass, StoreProduct{p->productId, p->price, p->currency, {}}).Ref();
    });
    AddTextGetters<StorePurchase>(c, {{"getDeveloperPayload", &StorePurchase::payload},
                                      {"getToken", &StorePurchase::token},
                                      {"getSignature", &StorePurchase::signature},
                                      {"getPurchaseJson", &StorePurchase::json}});
    return c;
}

}  // namespace

void HmsPayInitialize(const Invocation& call) {
    Record(call);
    Keep(kHmsPayListenerKey, call.args.at(2));
    const auto code = Current().hmsPayInitCode;
    Answer(kHmsPayListenerKey, "onInitCallBack", {code, std::string(code == 0 ? "success" : "init failed")});
}

void AddHmsPayCalls(StandInClass& hms) {
    using T = Type;
    hms.Static("getProductList", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto code = Current().hmsProductListCode;
        Answer(kHmsPayListenerKey, "onGetProductListCallBack",
               {code, std::string(code == 0 ? "success" : "query failed"),
                ProductList(ScriptedStore::Find(Ids(call, 0)), kHmsProductClass)});
        return {};
    });
    hms.Static("buyItem", {T::String, T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        ScriptedStore::Buy(kHmsStore, call.Arg<std::string>(0), call.Arg<std::string>(1), &HmsAnswerPurchase);
        return {};
    });
    hms.Static("consumePurchase", {T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        ScriptedStore::Consume(kHmsStore, call.Arg<std::string>(0));
        return {};
    });
    // Every owned purchase not yet consumed is answered again, as paid.
    hms.Static("queryPurchaseData", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        for (const auto& p : ScriptedStore::Owned(kHmsStore)) AndroidThread::Post([p] { HmsAnswerPurchase(p); });
        return {};
    });
}

std::vector<StandInClass> VynPayStandInClasses() {
    g_state.Reset();
    return {HmsProduct(), Flexion(), FlexionItem(), FlexionPurchase()};
}

void VynPay::Configure(const std::function<void(VynPaySettings&)>& edit) {
    g_state.Configure(edit);
}

VynPaySettings VynPay::Settings() {
    return g_state.Current();
}

std::vector<std::string> VynPay::Calls() {
    return g_state.Calls();
}

bool VynPay::Notify(const std::string& key, const std::string& method, std::vector<Value> args) {
    return g_state.Notify(key, method, std::move(args));
}

}  // namespace Platform::Android
