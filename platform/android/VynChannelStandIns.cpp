// The channel SDK stand-ins (VynChannel.h): scripted answers, recorded calls, listeners kept and
// answered on the Android thread.
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/JavaObject.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/VynChannel.h"

namespace Platform::Android {

namespace {

// Backs the front, global and domestic channels with one shared state behind one mutex. An Install
// function clears that state and registers its classes; after that a Java call lands in a lambda,
// which usually passes through Record to log itself and keep its listener under the method's name.
// The answer then comes from the scripted settings at once, or later through Notify, which finds
// the listener by that name. Because installing resets everything, Configure and ScriptPicks have
// to follow the last Install call. The mutex is not recursive, so helpers that lock it must not be
// called while it is held.
struct Channels {
    std::mutex mutex;
    VynChannelSettings settings;
    std::vector<std::string> calls;
    std::vector<VynRoleRecord> roles;
    std::vector<VynOrderInfo> orders;
    std::string uid;
    // Keyed by method name alone, without the class. An entry stays after its listener has been
    // answered, so Notify can reach the same listener repeatedly until a later call of that method
    // replaces it.
    std::map<std::string, ProxyRef> listeners;
    std::deque<GlobalPick> picks;
    bool holdPicker = false;
    int pickerShows = 0;
    int pickerDismissals = 0;
};
Channels g_channels;

// Hands out a copy, so a handler works on one consistent set of settings while a test may be
// editing them. It takes the mutex itself and would deadlock if called with it held.
VynChannelSettings Current() {
    std::lock_guard lock(g_channels.mutex);
    return g_channels.settings;
}

// Records the call and keeps the last proxy argument under the method's name.
ProxyRef Record(const Invocation& call) {
    std::string line = CallLine(call);
    ProxyRef proxy;
    // The loop runs through all arguments without stopping, so with several proxies the last one
    // wins. A method whose answering listener is not the last has to pick it from the arguments
    // itself, as the global channel's init does.
    for (const Value& arg : call.args)
        if (const auto* p = std::get_if<ProxyRef>(&arg)) proxy = *p;
    std::lock_guard lock(g_channels.mutex);
    g_channels.calls.push_back(std::move(line));
    // A call without a proxy leaves the earlier listener in place. The return value still speaks
    // for this call only: it is null then, even though Notify would find the older listener.
    if (proxy) g_channels.listeners[call.method] = proxy;
    return proxy;
}

// Covers each field of Channels; a field added there needs its line here, or its value would leak
// from one installation into the next.
void Reset() {
    std::lock_guard lock(g_channels.mutex);
    g_channels.settings = {};
    g_channels.calls.clear();
    g_channels.roles.clear();
    g_channels.orders.clear();
    g_channels.uid.clear();
    g_channels.listeners.clear();
    g_channels.picks.clear();
    g_channels.holdPicker = false;
    g_channels.pickerShows = 0;
    g_channels.pickerDismissals = 0;
}

// onSuccess(), or onFailed(msg) when a failure is scripted.
void AnswerResult(ProxyRef listener, const std::optional<std::string>& failure) {
    // A call made without a listener has nobody to answer and ends here; Record has already logged
    // it by then.
    if (!listener) return;
    if (failure)
        AndroidThread::CallProxy(std::move(listener), "onFailed", {*failure});
    else
        AndroidThread::CallProxy(std::move(listener), "onSuccess", {});
}

std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto it = map.find(key);
    // An unknown key gives an empty text, so callers cannot tell it from a key configured with an
    // empty value.
    return it == map.end() ? std::string() : it->second;
}

// A method that only records its call (and keeps its listener); `result` answers false, "" or null.
void Recorded(StandInClass& c, const std::string& name, std::vector<Type> params, Type result = Type::Void) {
    c.Method(name, std::move(params), result, [result](const Invocation& call) -> Value {
        Record(call);
        // Methods declared Boolean, such as toast, answer true; the other result types get an
        // empty Value.
        if (result == Type::Boolean) return true;
        return {};
    });
}

// ---- the front's pay actions ----

// A purchase as the front's purchase info reports it: Flexion's builds give the token as the
// "iap sign", the others the signature.
struct ChannelPurchase {
    // The environment, payment channel and sign are copied in when the object is made, so a later
    // Configure does not change a purchase a listener already holds.
    StorePurchase purchase;
    std::string iapSign;
    std::string env;
    std::string paymentChannel;
};

// Chooses the sign by channel name. With token "t1" and signature "s1", a ccn of "flexion" makes
// getIapSign answer "t1", while the default "global" makes it answer "s1"; getSignature answers
// "s1" in both cases.
Value PurchaseInfo(const StorePurchase& p) {
    const auto settings = Current();
    ChannelPurchase info{p, settings.ccn == "flexion" ? p.token : p.signature, settings.payEnv,
                         settings.paymentChannel};
    return JavaObject::Make(kPurchaseInfoClass, std::move(info)).Ref();
}

// onSuccess(info), onCancel(info) or onFailed(message, info), by the purchase's outcome.
void AnswerPurchase(const ProxyRef& listener, const StorePurchase& p) {
    // Uses Invoke and does no posting itself, so the caller decides where the listener runs:
    // QueryPurchase wraps this in AndroidThread::Post, and PayBuyItem runs it inside the callback
    // it gives to ScriptedStore::Buy.
    if (!listener) return;
    switch (p.outcome) {
        case StoreOutcome::Paid: listener->Invoke("onSuccess", {PurchaseInfo(p)}); break;
        case StoreOutcome::Cancelled: listener->Invoke("onCancel", {PurchaseInfo(p)}); break;
        // Any outcome other than Paid or Cancelled counts as a failure. The message comes first
        // here, so the purchase info is the second argument, unlike in the other two callbacks.
        default: listener->Invoke("onFailed", {p.message, PurchaseInfo(p)}); break;
    }
}

// Returns a copy of the reference, or null when no call of that method has brought a listener. The
// copy lets the caller use the listener after the lock is gone.
ProxyRef KeptListener(const std::string& taker) {
    std::lock_guard lock(g_channels.mutex);
    const auto it = g_channels.listeners.find(taker);
    return it == g_channels.listeners.end() ? nullptr : it->second;
}

void AddPayActions(StandInClass& c) {
    using T = Type;
    c.Method("PayInit", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        AnswerResult(Record(call), Current().payInitFailure);
        return {};
    });
    c.Method("PayProductList", {T::Object, T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        ProxyRef listener = Record(call);
        std::vector<std::string> ids;
        // A Java list is represented by an object whose state is a vector of Value. Elements that
        // are not strings are skipped, and an object with another state leaves the ids empty.
        if (const auto* items = call.Arg<JavaObject>(1).State<std::vector<Value>>())
            for (const Value& item : *items)
                if (const auto* id = std::get_if<std::string>(&item)) ids.push_back(*id);
        // The check follows Record, so a query without a listener still shows up in Calls().
        if (!listener) return {};
        if (!Current().productListSucceeds) {
            AndroidThread::CallProxy(std::move(listener), "onProductListFinish",
                                     {false, std::string("query failed"), Value{}});
            return {};
        }
        // Wraps each product found in a ProductInfo object, then makes the vector the state of an
        // ArrayList, the same form in which the ids were read above. The list carries what Find
        // returned, so its size need not match the number of ids asked for.
        std::vector<Value> products;
        for (const auto& product : ScriptedStore::Find(ids))
            products.push_back(JavaObject::Make(kProductInfoClass, product).Ref());
        Value list = JavaObject::Make("java.util.ArrayList", std::move(products)).Ref();
        AndroidThread::CallProxy(std::move(listener), "onProductListFinish",
                                 {true, std::string("success"), std::move(list)});
        return {};
    });
    c.Method("PayBuyItem", {T::Object, T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // Takes a copy of the bean's state. Setters called on the same bean afterwards change
        // neither the entry in Orders() nor the purchase under way.
        const VynOrderInfo order = StateOf<VynOrderInfo>(call, 1);
        ProxyRef listener = Record(call);
        {
            // The braces end the lock before the store is called: if Buy ran its callback at once,
            // PurchaseInfo would call Current() and wait for the mutex this thread still held.
            std::lock_guard lock(g_channels.mutex);
            g_channels.orders.push_back(order);
        }
        // The callback captures the listener by value, so it stays alive until the store reports
        // the outcome and is not affected by a later PayBuyItem replacing the kept one.
        ScriptedStore::Buy(kChannelStore, order.goodsId, order.sdkOrderId,
                           [listener](const StorePurchase& p) { AnswerPurchase(listener, p); });
        return {};
    });
    c.Method("PayConsume", {T::Object, T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        ScriptedStore::Consume(kChannelStore, call.Arg<std::string>(1));
        return {};
    });
    // The owned purchases not yet consumed reach the standing listener (setPayListener) again.
    c.Method("QueryPurchase", {T::Object, T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        // The listener is looked up once, when the query is made, and each owned purchase is
        // posted separately: two owned purchases give two callbacks. Without a standing listener
        // the posts still run, but AnswerPurchase drops them.
        ProxyRef listener = KeptListener("setPayListener");
        for (const auto& p : ScriptedStore::Owned(kChannelStore))
            AndroidThread::Post([listener, p] { AnswerPurchase(listener, p); });
        return {};
    });
}

StandInClass PurchaseInfoBean() {
    StandInClass c(kPurchaseInfoClass);
    using Getter = std::string (*)(const ChannelPurchase&);
    // Captureless lambdas convert to plain function pointers, so one table can drive the
    // registration loop below. A new getter needs only a row here.
    const std::pair<const char*, Getter> getters[] = {
        {"getIapData", [](const ChannelPurchase& p) { return p.purchase.json; }},
        {"getIapSign", [](const ChannelPurchase& p) { return p.iapSign; }},
        {"getOrderId", [](const ChannelPurchase& p) { return p.purchase.payload; }},
        {"getProductId", [](const ChannelPurchase& p) { return p.purchase.productId; }},
        {"getEnv", [](const ChannelPurchase& p) { return p.env; }},
        {"getSignature", [](const ChannelPurchase& p) { return p.purchase.signature; }},
        {"getPaymentChannel", [](const ChannelPurchase& p) { return p.paymentChannel; }}};
    // The init-capture copies the function pointer into the handler, which outlives this loop. An
    // object without a ChannelPurchase state answers an empty text.
    for (const auto& [name, get] : getters)
        c.Method(name, {}, Type::String, [get = get](const Invocation& call) -> Value {
            const auto* p = call.self.State<ChannelPurchase>();
            return p ? get(*p) : std::string();
        });
    return c;
}

StandInClass ProductInfoBean() {
    StandInClass c(kProductInfoClass);
    AddTextGetters<StoreProduct>(c, {{"getGoodsId", &StoreProduct::id}, {"getPrice", &StoreProduct::price}});
    return c;
}

// A store call of the global channel: recorded, its listener kept, and answered at once when the
// settings script an answer.
void StoreAnswered(StandInClass& c, const std::string& name, std::vector<Type> params,
                   std::optional<GlobalAnswer> VynChannelSettings::*answer) {
    // The member pointer says which answer field belongs to this method, and the field is read at
    // each call, so Configure takes effect after the class is registered. The call returns true
    // whether or not an answer is scripted; a scripted failure code reaches the caller through
    // onSdkFinish alone.
    c.Method(name, std::move(params), Type::Boolean, [answer](const Invocation& call) -> Value {
        ProxyRef listener = Record(call);
        if (const auto scripted = Current().*answer; scripted && listener)
            AndroidThread::CallProxy(std::move(listener), "onSdkFinish",
                                     {scripted->code, scripted->msg, scripted->data});
        return true;
    });
}

StandInClass VynSdk() {
    using T = Type;
    StandInClass c(kVynSdkClass);
    // Each call makes a new object. That is harmless to the records because they live in
    // g_channels, not in the instance, but callers cannot rely on getting the same object twice.
    c.Static("getInstance", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make(kVynSdkClass).Ref(); });
    c.Method("Init", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        AnswerResult(Record(call), Current().initFailure);
        return {};
    });
    c.Method("Exit", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        AnswerResult(Record(call), Current().exitFailure);
        return {};
    });
    Recorded(c, "LoginRefreshToken", {T::Object, T::Object});
    c.Method("LoginInit", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        AnswerResult(Record(call), Current().loginInitFailure);
        return {};
    });
    c.Method("Logout", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        AnswerResult(Record(call), Current().logoutFailure);
        return {};
    });
    c.Method("Login", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        ProxyRef listener = Record(call);
        // The login user is optional: when set, the listener gets onSuccess with a fresh user info
        // object; when not, the listener waits under "Login" for Notify.
        const auto user = Current().loginUser;
        if (listener && user)
            AndroidThread::CallProxy(std::move(listener), "onSuccess", {VynChannel::LoginUser(*user)});
        return {};
    });
    AddPayActions(c);
    // Each name becomes its own key among the kept listeners. QueryPurchase depends on
    // "setPayListener" being registered under exactly this name.
    for (const char* name : {"setPayListener", "setLoginListener", "setAntiAddictionListener", "setMustUpdateListener",
                             "setRejectPrivacyListener", "setOnLogoutRequestedListener"})
        Recorded(c, name, {T::Object});
    c.Method("SetLoginExtraInfo", {T::Object, T::String}, T::Void, [](const Invocation& call) -> Value {
        // Record has to come before the lock, since it takes the same mutex. The text is written
        // into the settings, so getLoginExtraInfo and VynChannel::Settings() both show it, and it
        // replaces what Configure had scripted.
        Record(call);
        std::lock_guard lock(g_channels.mutex);
        g_channels.settings.loginExtraInfo = call.Arg<std::string>(1);
        return {};
    });
    c.Method("SetPayExtraInfo", {T::Object, T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        std::lock_guard lock(g_channels.mutex);
        g_channels.settings.payExtraInfo = call.Arg<std::string>(1);
        return {};
    });
    // The plain queries from here to getPayExtraInfo skip Record, so they leave no line in
    // Calls().
    c.Method("IsChannelHasExitDialog", {}, T::Boolean,
             [](const Invocation&) -> Value { return Current().hasExitDialog; });
    c.Method("getCcn", {}, T::String, [](const Invocation&) -> Value { return Current().ccn; });
    c.Method("getCustomParams", {T::String}, T::String,
             [](const Invocation& call) -> Value { return Lookup(Current().customParams, call.Arg<std::string>(0)); });
    c.Method("getLoginExtraInfo", {}, T::String, [](const Invocation&) -> Value { return Current().loginExtraInfo; });
    c.Method("getPayExtraInfo", {}, T::String, [](const Invocation&) -> Value { return Current().payExtraInfo; });
    c.Method("submitRoleInfo", {T::Object, T::Object, T::Int}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // The bean supplies the texts and the call supplies the type, which the bean has no setter
        // for. The role is a copy and goes to Roles(); no line is added to Calls().
        VynRoleRecord role = StateOf<VynRoleRecord>(call, 1);
        role.type = call.Arg<std::int32_t>(2);
        std::lock_guard lock(g_channels.mutex);
        g_channels.roles.push_back(std::move(role));
        return {};
    });
    c.Method("getUserInfo", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make(kUserInfoClass).Ref(); });
    return c;
}

StandInClass RoleInfo() {
    using T = Type;
    StandInClass c(kRoleInfoClass);
    c.Constructor({}, [](const Invocation& call) -> Value {
        // The constructor gives the object its state. The setters look for that state and do
        // nothing on an object without it.
        call.self.Ref()->state = VynRoleRecord{};
        return {};
    });
    // Pairs each setter with the field it fills, so one handler body serves them all.
    const std::pair<const char*, std::string VynRoleRecord::*> setters[] = {
        {"setRoleId", &VynRoleRecord::roleId},       {"setRoleName", &VynRoleRecord::roleName},
        {"setRoleLevel", &VynRoleRecord::roleLevel}, {"setRoleCreateTime", &VynRoleRecord::roleCreateTime},
        {"setServerId", &VynRoleRecord::serverId},   {"setServerName", &VynRoleRecord::serverName}};
    for (const auto& [name, member] : setters) {
        c.Method(name, {T::String}, T::Void, [member = member](const Invocation& call) -> Value {
            if (auto* role = call.self.State<VynRoleRecord>()) (*role).*member = call.Arg<std::string>(0);
            return {};
        });
    }
    return c;
}

// Each setter keeps its value and its name; the getters answer what was set.
StandInClass OrderInfo() {
    using T = Type;
    StandInClass c(kOrderInfoClass);
    c.Constructor({}, [](const Invocation& call) -> Value {
        call.self.Ref()->state = VynOrderInfo{};
        return {};
    });
    const std::pair<const char*, std::string VynOrderInfo::*> texts[] = {
        {"GoodsId", &VynOrderInfo::goodsId},     {"SdkOrderId", &VynOrderInfo::sdkOrderId},
        {"GoodsName", &VynOrderInfo::goodsName}, {"GoodsDesc", &VynOrderInfo::goodsDesc},
        {"AmountStr", &VynOrderInfo::amountStr}, {"CallbackUrl", &VynOrderInfo::callbackUrl},
        {"ExtraInfo", &VynOrderInfo::extraInfo}};
    for (const auto& [name, member] : texts) {
        // Builds both method names from one stem: "GoodsId" gives setGoodsId, which stores and
        // logs, and getGoodsId, which reads the same field.
        const std::string setter = std::string("set") + name;
        c.Method(setter, {T::String}, T::Void, [member = member, setter](const Invocation& call) -> Value {
            if (auto* order = call.self.State<VynOrderInfo>()) {
                (*order).*member = call.Arg<std::string>(0);
                // Names are appended in call order and repeats are kept, so calling setGoodsId
                // twice leaves two entries while the field holds the second value.
                order->setters.push_back(setter);
            }
            return {};
        });
        c.Method(std::string("get") + name, {}, T::String, [member = member](const Invocation& call) -> Value {
            const auto* order = call.self.State<VynOrderInfo>();
            return order ? (*order).*member : std::string();
        });
    }
    c.Method("setAmount", {T::Double}, T::Void, [](const Invocation& call) -> Value {
        if (auto* order = call.self.State<VynOrderInfo>()) {
            order->amount = call.Arg<double>(0);
            // Amount and count are not texts and so fall outside the table, but they log their
            // setter names in the same way to keep the order complete.
            order->setters.push_back("setAmount");
        }
        return {};
    });
    c.Method("getAmount", {}, T::Double, [](const Invocation& call) -> Value {
        const auto* order = call.self.State<VynOrderInfo>();
        return order ? order->amount : 0.0;
    });
    c.Method("setCount", {T::Int}, T::Void, [](const Invocation& call) -> Value {
        if (auto* order = call.self.State<VynOrderInfo>()) {
            order->count = call.Arg<std::int32_t>(0);
            order->setters.push_back("setCount");
        }
        return {};
    });
    c.Method("getCount", {}, T::Int, [](const Invocation& call) -> Value {
        const auto* order = call.self.State<VynOrderInfo>();
        return order ? order->count : std::int32_t{0};
    });
    return c;
}

StandInClass UserInfo() {
    StandInClass c(kUserInfoClass);
    c.Method("setUid", {Type::String}, Type::Void, [](const Invocation& call) -> Value {
        // The uid goes to the shared state instead of the object, because getUserInfo makes a new
        // object each time. The last uid set through any instance is the one VynChannel::Uid()
        // returns.
        std::lock_guard lock(g_channels.mutex);
        g_channels.uid = call.Arg<std::string>(0);
        return {};
    });
    return c;
}

// The user info object of a login: its texts from the state it was made with (a login type of
// none answers Java null).
StandInClass LoginUserInfo() {
    StandInClass c(kLoginUserInfoClass);
    c.Method("getLoginType", {}, Type::String, [](const Invocation& call) -> Value {
        const auto* user = call.self.State<VynLoginUser>();
        // The empty Value keeps a login without a type distinct from one whose type is an empty
        // text. Token and uid make no such distinction.
        if (!user || !user->loginType) return {};
        return *user->loginType;
    });
    c.Method("getToken", {}, Type::String, [](const Invocation& call) -> Value {
        const auto* user = call.self.State<VynLoginUser>();
        return user ? user->token : std::string();
    });
    c.Method("getUid", {}, Type::String, [](const Invocation& call) -> Value {
        const auto* user = call.self.State<VynLoginUser>();
        return user ? user->uid : std::string();
    });
    return c;
}

StandInClass GlobalSdk() {
    using T = Type;
    StandInClass c(kGlobalSdkClass);
    c.Static("getInstance", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make(kGlobalSdkClass).Ref(); });
    c.Method(
        "init", {T::Object, T::String, T::Boolean, T::Object, T::Object}, T::Boolean,
        [](const Invocation& call) -> Value {
            RequiredObject(call, 0);
            // Takes the fourth argument directly, because Record returns the last proxy, and the
            // fifth argument may be one too. In that case init answers the fourth, while
            // Notify("init", ...) reaches the fifth.
            const auto* callback = std::get_if<ProxyRef>(&call.args[3]);
            Record(call);
            if (callback && *callback)
                AndroidThread::CallProxy(*callback, "onSdkFinish", {Current().initCode, std::string(), std::string()});
            return true;
        });
    c.Method("selectLoginPlatform", {T::Object, T::String, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // The settings are copied before the locked block below, since Current() takes the same
        // mutex.
        const auto settings = Current();
        ProxyRef callback = Record(call);
        std::optional<GlobalPick> pick;
        {
            std::lock_guard lock(g_channels.mutex);
            ++g_channels.pickerShows;
            // Scripted picks come first, then the hold, then the default. With picks of codes 2000
            // and 2003, the first showing answers 2000, the second 2003 and the third selectCode;
            // with holdPicker set, the third stays open until Pick is called. A scripted pick is
            // used up even when the call brought no callback.
            if (!g_channels.picks.empty()) {
                pick = g_channels.picks.front();
                g_channels.picks.pop_front();
            } else if (!g_channels.holdPicker) {
                pick = GlobalPick{settings.selectCode, settings.selectData};
            }
        }
        if (callback && pick)
            AndroidThread::CallProxy(std::move(callback), "onSdkFinish", {pick->code, std::string(), pick->data});
        return true;
    });
    // Only logs and counts. The listener kept by selectLoginPlatform stays, so a later Pick still
    // reaches it.
    c.Method("dismissLoginPlatforms", {T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        Record(call);
        std::lock_guard lock(g_channels.mutex);
        ++g_channels.pickerDismissals;
        return true;
    });
    c.Method("getXmlConfigString", {T::Object}, T::String,
             [](const Invocation&) -> Value { return Current().xmlConfig; });
    c.Method("getCustomParams", {T::Object, T::String}, T::String, [](const Invocation& call) -> Value {
        // The key is the second argument here, after the object; the front's method of the same
        // name takes it first.
        return Lookup(Current().globalCustomParams, call.Arg<std::string>(1));
    });
    c.Method("getPayProvider", {T::Object}, T::String,
             [](const Invocation&) -> Value { return Current().payProvider; });
    Recorded(c, "callGetCodeListener", {T::Boolean, T::Int, T::String});
    Recorded(c, "toast", {T::Object, T::String, T::String}, T::Boolean);
    StoreAnswered(c, "vynLaunchBillingFlow", {T::String, T::String, T::String, T::Object, T::Object},
                  &VynChannelSettings::launchAnswer);
    StoreAnswered(c, "vynQueryProductDetailsAsync", {T::StringArray, T::StringArray, T::Object},
                  &VynChannelSettings::productDetailsAnswer);
    StoreAnswered(c, "consumePurchaseProduct", {T::String, T::Object}, &VynChannelSettings::consumeAnswer);
    return c;
}

// The dialogs answer their listener at once with the scripted (code, msg, data).
void Dialog(StandInClass& c, const std::string& name, std::vector<Type> params, Type result) {
    c.Method(name, std::move(params), result, [](const Invocation& call) -> Value {
        // The argument check comes before Record, so it runs before anything is logged or kept.
        // The listener is the last proxy of the call, and the same scripted answer serves all
        // dialogs built here.
        RequiredObject(call, 0);
        const auto settings = Current();
        if (ProxyRef listener = Record(call))
            AndroidThread::CallProxy(std::move(listener), "onAlertDialogInvoked",
                                     {settings.dialogCode, settings.dialogMsg, settings.dialogData});
        return true;
    });
}

StandInClass InternalSdk() {
    using T = Type;
    StandInClass c(kInternalSdkClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Static("getInstance", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make(kInternalSdkClass).Ref(); });
    Recorded(c, "showMinorsPayTips", {T::Object});
    Recorded(c, "notifyGetPhoneCodeResult", {T::Boolean, T::String});
    Recorded(c, "notifyAccountBindRelation", {T::StringArray});
    Recorded(c, "setBindAction", {T::Boolean});
    Recorded(c, "notifyPhoneCodeLoginSuccess", {T::String});
    Recorded(c, "notifyPhoneCodeLoginFailed", {});
    Recorded(c, "showToast", {T::Object, T::String});
    Recorded(c, "realName", {T::Object, T::Object});
    Recorded(c, "notifyRealNameResult", {T::Object, T::Boolean, T::String});
    Recorded(c, "setShowTouristLogin", {T::Boolean});
    for (const char* name : {"setVerifyCodeListener", "setSwitchAccountListener", "setAccountBindListener"})
        Recorded(c, name, {T::Object});
    Dialog(c, "showAntiAddictionNotPlayAllowTimeDialog", {T::Object, T::Object}, T::Void);
    Dialog(c, "showAntiAddictionDurationDialog", {T::Object, T::Long, T::Object}, T::Boolean);
    Dialog(c, "showAntiAddictionCountDownDialog", {T::Object, T::Long, T::Object}, T::Void);
    Dialog(c, "showAntiAddictionTimeUpDialog", {T::Object, T::Object}, T::Void);
    return c;
}

StandInClass SpUtil() {
    StandInClass c(kSpUtilClass);
    // Reads the shared settings, so a test changes the cached login type through Configure.
    c.Static("getLastAccountInfo", {Type::Object}, Type::String, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        return Current().lastAccountInfo;
    });
    return c;
}

}  // namespace

void VynChannel::InstallVynSdk() {
    // Clears first, so the new classes start without old listeners or records. The beans are
    // registered together with the front because its methods make them or take them as arguments.
    Reset();
    Bridge::Register(VynSdk());
    Bridge::Register(RoleInfo());
    Bridge::Register(UserInfo());
    Bridge::Register(OrderInfo());
    Bridge::Register(PurchaseInfoBean());
    Bridge::Register(ProductInfoBean());
    Bridge::Register(LoginUserInfo());
}

void VynChannel::InstallGlobalSdk() {
    Reset();
    Bridge::Register(GlobalSdk());
}

void VynChannel::InstallInternalSdk() {
    Reset();
    Bridge::Register(InternalSdk());
    Bridge::Register(SpUtil());
}

void VynChannel::ScriptPicks(std::vector<GlobalPick> picks) {
    std::lock_guard lock(g_channels.mutex);
    // Replaces whatever picks are left instead of adding to them; an empty list returns the picker
    // to the hold or the default answer.
    g_channels.picks.assign(picks.begin(), picks.end());
}

void VynChannel::HoldPicker(bool hold) {
    std::lock_guard lock(g_channels.mutex);
    g_channels.holdPicker = hold;
}

bool VynChannel::Pick(const GlobalPick& pick) {
    // Goes straight to the listener of the picker shown last, without using up a scripted pick or
    // changing the show count. It returns false when no showing has brought a listener.
    return Notify("selectLoginPlatform", "onSdkFinish", {pick.code, std::string(), pick.data});
}

int VynChannel::PickerShows() {
    std::lock_guard lock(g_channels.mutex);
    return g_channels.pickerShows;
}

Value VynChannel::LoginUser(const VynLoginUser& user) {
    // The VynLoginUser given here becomes the object's state, which the getters of LoginUserInfo
    // read.
    return JavaObject::Make(kLoginUserInfoClass, user).Ref();
}

int VynChannel::PickerDismissals() {
    std::lock_guard lock(g_channels.mutex);
    return g_channels.pickerDismissals;
}

void VynChannel::Configure(const std::function<void(VynChannelSettings&)>& edit) {
    // The edit runs with the mutex held, so its changes appear to handlers as one step. It must
    // not call VynChannel functions that lock, such as Settings() or Calls(), or it would
    // deadlock.
    std::lock_guard lock(g_channels.mutex);
    edit(g_channels.settings);
}

VynChannelSettings VynChannel::Settings() {
    return Current();
}

std::vector<std::string> VynChannel::Calls() {
    // Returns a copy taken under the lock; calls made later do not show up in it.
    std::lock_guard lock(g_channels.mutex);
    return g_channels.calls;
}

std::vector<VynOrderInfo> VynChannel::Orders() {
    std::lock_guard lock(g_channels.mutex);
    return g_channels.orders;
}

std::vector<VynRoleRecord> VynChannel::Roles() {
    std::lock_guard lock(g_channels.mutex);
    return g_channels.roles;
}

std::string VynChannel::Uid() {
    std::lock_guard lock(g_channels.mutex);
    return g_channels.uid;
}

bool VynChannel::Notify(const std::string& taker, const std::string& method, std::vector<Value> args) {
    ProxyRef listener;
    {
        std::lock_guard lock(g_channels.mutex);
        const auto it = g_channels.listeners.find(taker);
        // False means no call of `taker` has brought a listener since the last reset. True says
        // that the callback was handed to the Android thread, not that the listener knows the
        // method or has finished.
        if (it == g_channels.listeners.end()) return false;
        listener = it->second;
    }
    // Called with the lock released, so a listener is free to call the channel again, which would
    // need the same mutex in Record.
    AndroidThread::CallProxy(std::move(listener), method, std::move(args));
    return true;
}

}  // namespace Platform::Android
