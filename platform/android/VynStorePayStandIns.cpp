// The services client's Catappult, Alipay, PayPal and WeChat web-cashier classes: each sells
// through the scripted store with the order id as developer payload and answers its listener on the
// Android thread in its own codes. The bridge's reset builds them anew, which puts the defaults back.
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynStorePay.h"

namespace Platform::Android {

namespace {

using nlohmann::json;
using List = std::vector<Value>;

StandInRecord<VynStorePaySettings> g_state;

VynStorePaySettings Current() {
    return g_state.Current();
}

// Records `line` (the call's own line when empty); keeps the listener argument at `listenerAt`.
void Record(const Invocation& call, int listenerAt = -1, std::string line = {}) {
    if (listenerAt >= 0) g_state.Keep(call.className, call.args.at(static_cast<std::size_t>(listenerAt)));
    g_state.Record(call, std::move(line));
}

ProxyRef ListenerOf(const std::string& className) {
    return g_state.ListenerOf(className);
}

ProxyRef ListenerArg(const Invocation& call, std::size_t index) {
    const auto* listener = std::get_if<ProxyRef>(&call.args.at(index));
    if (!listener || !*listener)
        throw AndroidException("java.lang.NullPointerException", "listener of " + call.className + "." + call.method);
    return *listener;
}

json ParsedArg(const Invocation& call, std::size_t index) {
    const json value = json::parse(call.Arg<std::string>(index), nullptr, false);
    if (!value.is_object())
        throw AndroidException("org.json.JSONException", "argument " + std::to_string(index) + " of " + call.method);
    return value;
}

std::string TextOf(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// A cashier that sells "the order" does not name a product: it sells the catalogue's first.
std::string ProductOr(const std::string& id) {
    if (!id.empty()) return id;
    const auto catalogue = ScriptedStore::Catalogue();
    return catalogue.empty() ? std::string() : catalogue.front().id;
}

// ---- Catappult ----

struct CatappultPurchaseData {
    std::string sku;
    std::string payload;
    std::string token;
    std::vector<std::uint8_t> signature;
    std::string originalJson;
};

StandInClass CatappultProduct() {
    StandInClass c(kCatappultProductClass);
    AddTextGetters<StoreProduct>(c, {{"getSku", &StoreProduct::id},
                                     {"getPrice", &StoreProduct::price},
                                     {"getPriceCurrencyCode", &StoreProduct::currency}});
    return c;
}

StandInClass CatappultPurchaseClass() {
    using T = Type;
    StandInClass c(kCatappultPurchaseClass);
    AddTextGetters<CatappultPurchaseData>(c, {{"getSku", &CatappultPurchaseData::sku},
                                              {"getDeveloperPayload", &CatappultPurchaseData::payload},
                                              {"getToken", &CatappultPurchaseData::token},
                                              {"getOriginalJson", &CatappultPurchaseData::originalJson}});
    c.Method("getSignature", {}, T::ByteArray, [](const Invocation& call) -> Value {
        const auto* purchase = call.self.State<CatappultPurchaseData>();
        return purchase ? purchase->signature : std::vector<std::uint8_t>();
    });
    c.Method("toString", {}, T::String, [](const Invocation& call) -> Value {
        const auto* purchase = call.self.State<CatappultPurchaseData>();
        return "Purchase{sku=" + (purchase ? purchase->sku : "") + "}";
    });
    return c;
}

StandInClass Catappult() {
    using T = Type;
    StandInClass c(kCatappultClass);
    c.Static("init", {T::String, T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 1);
        Record(call, 2);
        const auto code = Current().catappultInitCode;
        AndroidThread::CallProxy(ListenerArg(call, 2), "onInitCallback",
                                 {code, std::string(code == 0 ? "success" : "init failed"), std::string()});
        return {};
    });
    c.Static("getProductList", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        const JavaObject ids = RequiredObject(call, 0);
        std::vector<std::string> asked;
        if (const auto* items = ids.State<List>())
            for (const Value& item : *items)
                if (const auto* id = std::get_if<std::string>(&item)) asked.push_back(*id);
        Record(call, -1, "getProductList " + std::to_string(asked.size()));
        List products;
        for (const StoreProduct& product : ScriptedStore::Find(asked))
            products.push_back(JavaObject::Make(kCatappultProductClass, product).Ref());
        AndroidThread::CallProxy(ListenerOf(kCatappultClass), "onGetProductListCallback",
                                 {std::int32_t{0}, std::string("success"),
                                  JavaObject::Make("java.util.ArrayList", std::move(products)).Ref()});
        return {};
    });
    c.Static("buyItem", {T::String, T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const ProxyRef listener = ListenerOf(kCatappultClass);
        const auto failCode = Current().catappultFailCode;
        ScriptedStore::Buy("catappult", call.Arg<std::string>(0), call.Arg<std::string>(1),
                           [listener, failCode](const StorePurchase& p) {
                               if (p.outcome != StoreOutcome::Paid) {
                                   const std::int32_t code = p.outcome == StoreOutcome::Cancelled ? 2 : failCode;
                                   AndroidThread::CallProxy(listener, "onBuyItemCallback", {code, p.message, Value()});
                                   return;
                               }
                               AndroidThread::CallProxy(
                                   listener, "onBuyItemCallback",
                                   {std::int32_t{0}, p.message,
                                    VynStorePay::CatappultPurchase(
                                        p.productId, p.payload, p.token,
                                        std::vector<std::uint8_t>(p.signature.begin(), p.signature.end()), p.json)});
                           });
        return {};
    });
    return c;
}

// ---- Alipay ----

StandInClass AliPay() {
    using T = Type;
    StandInClass c(kAliPayClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    // The init text carries the signing key: only the call is recorded.
    c.Method("init", {T::String, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        ParsedArg(call, 0);
        Record(call, 1, "init");
        const auto code = Current().aliInitCode;
        AndroidThread::CallProxy(ListenerArg(call, 1), "onSdkPayInitFinish",
                                 {code, std::string(code == 1 ? "success" : "init failed"), std::string()});
        return true;
    });
    c.Method("buyItem", {T::String, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        const json request = ParsedArg(call, 0);
        const ProxyRef listener = ListenerArg(call, 1);
        Record(call, -1, "buyItem " + TextOf(request, "productId") + " " + TextOf(request, "sdkOrderId"));
        const auto failCode = Current().aliFailCode;
        const std::string text = call.Arg<std::string>(0);
        ScriptedStore::Buy("alipay", TextOf(request, "productId"), TextOf(request, "sdkOrderId"),
                           [listener, failCode, text](const StorePurchase& p) {
                               const std::int32_t code = p.outcome == StoreOutcome::Paid        ? 1
                                                         : p.outcome == StoreOutcome::Cancelled ? -1
                                                                                                : failCode;
                               AndroidThread::CallProxy(listener, "onFinish", {code, p.message, text, p.json});
                           });
        return true;
    });
    return c;
}

// ---- PayPal ----

StandInClass Paypal() {
    using T = Type;
    StandInClass c(kPaypalClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    // The init and purchase texts carry the client secret: only the call and its product are recorded.
    c.Method("init", {T::Object, T::String}, T::Boolean, [](const Invocation& call) -> Value {
        ParsedArg(call, 1);
        Record(call, -1, "init");
        return Current().paypalInitResult;
    });
    c.Method("buyItem", {T::String, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        const json request = ParsedArg(call, 0);
        const ProxyRef listener = ListenerArg(call, 1);
        Record(call, -1, "buyItem " + TextOf(request, "description") + " " + TextOf(request, "sdkOrderId"));
        const std::string text = call.Arg<std::string>(0);
        ScriptedStore::Buy("paypal", TextOf(request, "description"), TextOf(request, "sdkOrderId"),
                           [listener, text](const StorePurchase& p) {
                               AndroidThread::CallProxy(listener, "OnFinish",
                                                        {p.outcome == StoreOutcome::Paid, p.message, text, p.json});
                           });
        return true;
    });
    return c;
}

// ---- WeChat's web cashier ----

StandInClass WechatH5() {
    using T = Type;
    StandInClass c(kWechatH5Class);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Method("init", {T::String, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        Record(call, 1);
        const auto code = Current().wechatH5InitCode;
        AndroidThread::CallProxy(ListenerArg(call, 1), "onSdkFinish",
                                 {code, std::string(code == 2000 ? "success" : "init failed"), std::string()});
        return true;
    });
    c.Method("buy", {T::Object, T::String, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        const json order = ParsedArg(call, 1);
        const ProxyRef listener = ListenerArg(call, 2);
        const std::string product = ProductOr(TextOf(order, "product_id"));
        Record(call, -1, "buy " + product + " " + TextOf(order, "order_id") + " " + TextOf(order, "Referer"));
        const auto failCode = Current().wechatH5FailCode;
        ScriptedStore::Buy("wechath5", product, TextOf(order, "order_id"),
                           [listener, failCode](const StorePurchase& p) {
                               const std::int32_t code = p.outcome == StoreOutcome::Paid        ? 2000
                                                         : p.outcome == StoreOutcome::Cancelled ? 2003
                                                                                                : failCode;
                               AndroidThread::CallProxy(listener, "onSdkFinish", {code, p.message, std::string()});
                           });
        return true;
    });
    return c;
}

}  // namespace

void VynStorePay::Configure(const std::function<void(VynStorePaySettings&)>& edit) {
    g_state.Configure(edit);
}

VynStorePaySettings VynStorePay::Settings() {
    return g_state.Current();
}

std::vector<std::string> VynStorePay::Calls() {
    return g_state.Calls();
}

bool VynStorePay::Notify(const std::string& className, const std::string& method, std::vector<Value> args) {
    return g_state.Notify(className, method, std::move(args));
}

Value VynStorePay::CatappultPurchase(const std::string& sku, const std::string& payload, const std::string& token,
                                     const std::vector<std::uint8_t>& signature, const std::string& originalJson) {
    return JavaObject::Make(kCatappultPurchaseClass,
                            CatappultPurchaseData{sku, payload, token, signature, originalJson})
        .Ref();
}

std::vector<StandInClass> VynStorePayStandInClasses() {
    g_state.Reset();
    return {Catappult(), CatappultProduct(), CatappultPurchaseClass(), AliPay(), Paypal(), WechatH5()};
}

}  // namespace Platform::Android
