// The social channels' Android login classes: they answer their listeners on the Android thread as
// the settings script (a signed-in test player by default) and record what they are asked. The
// bridge's reset builds them anew, which puts the defaults back.
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaObject.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/VynLogin.h"
#include "platform/android/VynStorePay.h"

namespace Platform::Android {

namespace {

// Scripts how the login classes react to a call, with one lock-guarded state shared by the
// handlers. A builder function registers handlers on a StandInClass; a typical handler records the
// call, copies the settings and passes a result to the stored listener through Answer. The
// initialising call has to come first, because it stores the listener that later login and logout
// calls answer. Play Games and the one-click class differ: there the proxy to answer arrives with
// the call itself. Configure changes the script, Calls reads the record and Notify raises an event
// on a stored listener.
struct State {
    std::mutex mutex;
    VynLoginSettings settings;
    std::vector<std::string> calls;
    std::map<std::string, ProxyRef> listeners;  // by class
};
State g_state;

// Returns a copy, so a handler that keeps it in a local works from one consistent snapshot: the
// result code and the token it sends belong together even if Configure runs meanwhile.
VynLoginSettings Current() {
    std::lock_guard lock(g_state.mutex);
    return g_state.settings;
}

// Records the call; keeps the listener argument at `listenerAt` (none: -1) for the class.
void Record(const Invocation& call, int listenerAt = -1) {
    // The listener is filed under call.className, and Answer must look it up with the same class
    // name. An argument that holds no ProxyRef leaves an earlier listener in place, and at()
    // throws for an index beyond the arguments.
    std::lock_guard lock(g_state.mutex);
    g_state.calls.push_back(CallLine(call));
    if (listenerAt >= 0)
        if (const auto* listener = std::get_if<ProxyRef>(&call.args.at(static_cast<std::size_t>(listenerAt))))
            g_state.listeners[call.className] = *listener;
}

// Hands out a copy of the reference, so the lock is already released when the caller uses the
// listener. A class that never stored one gives null.
ProxyRef ListenerOf(const std::string& className) {
    std::lock_guard lock(g_state.mutex);
    const auto it = g_state.listeners.find(className);
    return it == g_state.listeners.end() ? nullptr : it->second;
}

// The listener is looked up at the moment of answering, not when the call was made. Without one
// the answer is dropped silently, so a login before the initialising call is recorded but gets no
// reply.
void Answer(const std::string& className, std::string method, std::vector<Value> args) {
    if (ProxyRef listener = ListenerOf(className))
        AndroidThread::CallProxy(std::move(listener), std::move(method), std::move(args));
}

std::string GoogleExtension(const VynLoginSettings& s) {
    // An override that is set wins even when it is an empty text; only an unset one falls through
    // to the default JSON.
    if (s.googleExtension) return *s.googleExtension;
    return nlohmann::json{{"displayName", "Test Player"},
                          {"givenName", "Test"},
                          {"familyName", "Player"},
                          {"photoUrl", "https://example.com/player.png"},
                          {"phoserverAuthCodetoUrl", "google-server-code"}}
        .dump();
}

// Shared by Login and SwitchAccount, so both give the same result. The fifth argument has two
// uses: the extension JSON when the result is 0, the failure text otherwise. A result of 7 sends
// (7, "", "", "", googleFailure).
void GoogleLoginAnswer() {
    const auto s = Current();
    if (s.googleLoginResult == 0)
        Answer(kGoogleLoginClass, "onLoginResult",
               {std::int32_t{0}, s.googleId, s.googleIdToken, s.googleEmail, GoogleExtension(s)});
    else
        Answer(kGoogleLoginClass, "onLoginResult",
               {s.googleLoginResult, std::string(), std::string(), std::string(), s.googleFailure});
}

StandInClass GoogleLogin() {
    using T = Type;
    StandInClass c(kGoogleLoginClass);
    c.Static("Initialize", {T::Object, T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // Must come before Answer: this stores argument 2 as the listener, and onInitResult goes
        // to whatever is stored. A second Initialize with another listener therefore answers the
        // new one.
        Record(call, 2);
        const bool ok = Current().googleInitSuccess;
        Answer(kGoogleLoginClass, "onInitResult", {ok, std::string(ok ? "success" : "init failed"), std::string()});
        return {};
    });
    c.Static("Login", {T::Boolean}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        GoogleLoginAnswer();
        return {};
    });
    c.Static("SwitchAccount", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        GoogleLoginAnswer();
        return {};
    });
    c.Static("Logout", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const bool ok = Current().googleLogoutSuccess;
        Answer(kGoogleLoginClass, "onLogoutResult", {ok, std::string(ok ? "success" : "logout failed")});
        return {};
    });
    return c;
}

// Play Games answers each call's native callback, its last argument, with (code, msg, data).
void GamesAnswer(const Invocation& call, std::int32_t code, std::string data) {
    // Nothing is stored here, so overlapping calls each reach their own callback. back() needs at
    // least one argument, which holds because each method that comes here declares the callback as
    // its last parameter.
    const auto* callback = std::get_if<ProxyRef>(&call.args.back());
    // A missing or null callback throws to the caller instead of being skipped as in Answer. The
    // callers record first, so the failed call still shows up in Calls.
    if (!callback || !*callback) throw AndroidException("java.lang.NullPointerException", "callback of " + call.method);
    AndroidThread::CallProxy(*callback, "OnAndroidNativeCallback", {code, Current().gamesMessage, std::move(data)});
}

StandInClass GooglePlayGames() {
    using T = Type;
    StandInClass c(kGooglePlayGamesClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    c.Method("init", {T::Object, T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        Record(call);
        GamesAnswer(call, Current().gamesInitCode, std::string());
        return {};
    });
    c.Method(
        "requestServerSideAccess", {T::Object, T::Boolean, T::Object}, T::Void, [](const Invocation& call) -> Value {
            RequiredObject(call, 0);
            Record(call);
            const auto s = Current();
            // The auth code travels only with code 2000; with any other code the data is an empty
            // text, even if gamesServerAuthCode is set.
            GamesAnswer(call, s.gamesAccessCode, s.gamesAccessCode == 2000 ? s.gamesServerAuthCode : std::string());
            return {};
        });
    c.Method("loadCurrentPlayer", {T::Object, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        Record(call);
        const auto s = Current();
        GamesAnswer(call, s.gamesPlayerCode, s.gamesPlayerCode == 2000 ? s.gamesPlayerJson : std::string());
        // The return value is true whatever gamesPlayerCode says; the outcome reaches the caller
        // only through the callback.
        return true;
    });
    c.Method("checkAuthenticated", {T::Object, T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        Record(call);
        // The code is fixed at 2000, so no setting makes this check fail; only the message can be
        // changed, through gamesMessage.
        GamesAnswer(call, 2000, std::string());
        return true;
    });
    return c;
}

StandInClass Twitter() {
    using T = Type;
    StandInClass c(kTwitterLoginClass);
    c.Static("Initialize", {T::Object, T::String, T::String, T::String, T::Object}, T::Void,
             [](const Invocation& call) -> Value {
                 // Record is not used here because it would pass the whole call to CallLine. The
                 // line is put together by hand from arguments 1 and 2, and argument 3 is left
                 // out; keep it so when changing the format.
                 RequiredObject(call, 0);
                 // The client secret stays out of the record.
                 const auto* given = std::get_if<ProxyRef>(&call.args[4]);
                 // The value is stored below even when it is null, unlike in Record. Initialising
                 // again without a listener thus removes the earlier one, and a later Login goes
                 // unanswered.
                 const ProxyRef listener = given ? *given : nullptr;
                 bool ok = false;
                 {
                     // The inner block ends the lock before the listener is called. Record, the
                     // listener and the result are handled under one lock, so a reset cannot fall
                     // between them.
                     std::lock_guard lock(g_state.mutex);
                     g_state.calls.push_back("Initialize " + call.Arg<std::string>(1) + " " + call.Arg<std::string>(2));
                     g_state.listeners[kTwitterLoginClass] = listener;
                     ok = g_state.settings.twitterInitSuccess;
                 }
                 if (listener)
                     AndroidThread::CallProxy(listener, "onInitResult",
                                              {ok, std::string(ok ? "success" : "init failed"), std::string()});
                 return {};
             });
    c.Static("Login", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        // One snapshot decides all three arguments: the flag, the message and the token, which is
        // empty when the login fails.
        const auto s = Current();
        Answer(kTwitterLoginClass, "onLoginResult",
               {s.twitterLoginSuccess, std::string(s.twitterLoginSuccess ? "success" : "login failed"),
                s.twitterLoginSuccess ? s.twitterToken : std::string()});
        return {};
    });
    return c;
}

StandInClass Vk() {
    using T = Type;
    StandInClass c(kVkLoginClass);
    c.Static("initSDK", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        Record(call, 1);
        const auto code = Current().vkInitCode;
        Answer(kVkLoginClass, "initCallback", {code, std::string(code == 0 ? "success" : "init failed")});
        return {};
    });
    c.Static("login", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto s = Current();
        // Only code 0 carries the user id and token. Code 1 sends (1, "canceled", "", ""), and any
        // other code, such as 5, sends (5, "login failed", "", "").
        const bool ok = s.vkLoginCode == 0;
        Answer(kVkLoginClass, "loginCallback",
               {s.vkLoginCode,
                std::string(ok                   ? "success"
                            : s.vkLoginCode == 1 ? "canceled"
                                                 : "login failed"),
                ok ? s.vkUserId : std::string(), ok ? s.vkToken : std::string()});
        return {};
    });
    c.Static("logout", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto code = Current().vkLogoutCode;
        Answer(kVkLoginClass, "logoutCallback", {code, std::string(code == 0 ? "success" : "logout failed")});
        return {};
    });
    return c;
}

// The account object of an HMS login: its texts from the state it was made with.
StandInClass HmsAccountObject() {
    using T = Type;
    StandInClass c(kHmsAccountClass);
    // Pairs each getter name with the HmsAccount field it reads, so a further text getter needs
    // just another row.
    const std::pair<const char*, std::optional<std::string> HmsAccount::*> getters[] = {
        {"getEmail", &HmsAccount::email},
        {"getIdToken", &HmsAccount::idToken},
        {"getAuthorizationCode", &HmsAccount::authorizationCode}};
    // The pointer to member is copied into each handler, because the handlers live on in the
    // returned class while the getters array ends with this function.
    for (const auto& [name, member] : getters)
        c.Method(name, {}, T::String, [member = member](const Invocation& call) -> Value {
            const auto* account = call.self.State<HmsAccount>();
            // An object made without an HmsAccount, or one whose field is unset, gives an empty
            // Value. A field set to an empty text is still returned as a text, so the two cases
            // stay distinct.
            if (!account || !((*account).*member)) return {};
            return *((*account).*member);
        });
    // Huawei's text form of the account; it names no token or code.
    c.Method("toString", {}, T::String, [](const Invocation& call) -> Value {
        // An unset email, or an object without account state, prints as AuthAccount{email=null}.
        const auto* account = call.self.State<HmsAccount>();
        return std::string("AuthAccount{email=") + (account && account->email ? *account->email : "null") + "}";
    });
    return c;
}

// Keeps `listener` under `key` and records the call.
void RecordUnder(const Invocation& call, const std::string& key, std::size_t listenerAt) {
    // Does what Record does, but the caller picks the key, which lets one class keep several
    // listeners. It takes the lock itself, so it must not be called while g_state.mutex is held:
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(g_state.mutex);
    g_state.calls.push_back(CallLine(call));
    if (const auto* listener = std::get_if<ProxyRef>(&call.args.at(listenerAt))) g_state.listeners[key] = *listener;
}

StandInClass Hms() {
    using T = Type;
    StandInClass c(kHmsSdkClass);
    // The init listener only hears of anti-addiction, a rejected privacy agreement or a forced
    // update, which tests raise with Notify.
    c.Static("init", {T::Object, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // The separate key keeps this listener apart from the one initialize files under the class
        // name. Stored under kHmsSdkClass, each would overwrite the other, and login answers would
        // go to the wrong one.
        RecordUnder(call, kHmsInitListenerKey, 1);
        return {};
    });
    // The "pay" use keeps its own listener (VynPay); the purchases are VynPay's too.
    c.Static("initialize", {T::Object, T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // This branch returns before RecordUnder, so a pay initialisation does not replace the
        // login listener and a later login still answers the right one.
        if (call.Arg<std::string>(1) == "pay") {
            HmsPayInitialize(call);
            return {};
        }
        RecordUnder(call, kHmsSdkClass, 2);
        const auto code = Current().hmsInitCode;
        Answer(kHmsSdkClass, "onInitCallBack", {code, std::string(code == 0 ? "success" : "init failed")});
        return {};
    });
    c.Static("login", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto s = Current();
        const bool ok = s.hmsLoginCode == 0;
        // Stays an empty Value when sign-in fails. On success it refers to a new kHmsAccountClass
        // object carrying hmsAccount as its state, which the getters of HmsAccountObject read back
        // with State<HmsAccount>.
        Value account;
        if (ok) account = JavaObject::Make(kHmsAccountClass, s.hmsAccount).Ref();
        Answer(kHmsSdkClass, "onLoginCallBack",
               {s.hmsLoginCode, std::string(ok ? "success" : "sign-in failed"), std::move(account)});
        return {};
    });
    c.Static("signOut", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto code = Current().hmsLogoutCode;
        Answer(kHmsSdkClass, "onLogoutCallBack", {code, std::string(code == 0 ? "success" : "sign-out failed")});
        return {};
    });
    // The pay methods belong to the same Java class, so they are added to c instead of forming a
    // second class under that name.
    AddHmsPayCalls(c);
    return c;
}

StandInClass Mirelo() {
    using T = Type;
    StandInClass c(kMireloLoginClass);
    // The app key stays out of the record.
    c.Static("initSDK", {T::Object, T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        {
            // Only the bare method name is recorded, since CallLine would be given the key
            // argument as well. The lock has to end with this block: Answer takes the same mutex
            // again in ListenerOf and would otherwise block itself.
            std::lock_guard lock(g_state.mutex);
            g_state.calls.push_back("initSDK");
            if (const auto* listener = std::get_if<ProxyRef>(&call.args.at(2)))
                g_state.listeners[kMireloLoginClass] = *listener;
        }
        const auto code = Current().mireloInitCode;
        Answer(kMireloLoginClass, "initCallback", {code, std::string(code == 0 ? "success" : "init failed")});
        return {};
    });
    c.Static("login", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto s = Current();
        // User id and token are filled only for code 0; code 1 is worded "canceled" and the rest
        // "login failed".
        const bool ok = s.mireloLoginCode == 0;
        Answer(kMireloLoginClass, "loginCallback",
               {s.mireloLoginCode,
                std::string(ok                       ? "success"
                            : s.mireloLoginCode == 1 ? "canceled"
                                                     : "login failed"),
                ok ? s.mireloUserId : std::string(), ok ? s.mireloToken : std::string()});
        return {};
    });
    c.Static("logout", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto code = Current().mireloLogoutCode;
        Answer(kMireloLoginClass, "onLogoutResult", {code, std::string(code == 0 ? "success" : "logout failed")});
        return {};
    });
    return c;
}

// The carrier one-click class: each answering call gets a proxy of its own, answered on the
// Android thread with (code, message, data); the carrier token stays out of the record.
StandInClass OneClick() {
    using T = Type;
    StandInClass c(kOneClickLoginClass);
    c.Constructor({}, [](const Invocation&) -> Value { return {}; });
    // Handlers capture this lambda by copy, as they outlive the function. It also files the proxy
    // under the class name, so Notify reaches the proxy of the latest answering call, while the
    // answer itself goes to the proxy of this call. A null proxy is recorded and gets no answer.
    const auto answer = [](const Invocation& call, std::size_t at, std::int32_t code, std::string message,
                           std::string data) {
        RecordUnder(call, kOneClickLoginClass, at);
        if (const auto* proxy = std::get_if<ProxyRef>(&call.args.at(at)); proxy && *proxy)
            AndroidThread::CallProxy(*proxy, "OnAndroidNativeCallback", {code, std::move(message), std::move(data)});
    };
    c.Method("init", {T::String, T::Object}, T::Void, [answer](const Invocation& call) -> Value {
        const auto code = Current().oneClickInitCode;
        answer(call, 1, code, code == 2000 ? "success" : "init failed", "");
        return {};
    });
    c.Method("login", {T::Int, T::Object}, T::Void, [answer](const Invocation& call) -> Value {
        const auto s = Current();
        // The data depends on the token alone, not on the login code. A token of abc gives
        // {"oneClickLoginToken":"abc"} even with code 2003; to send a failure without data, empty
        // the token too.
        const std::string data = s.oneClickToken.empty() ? "" : "{\"oneClickLoginToken\":\"" + s.oneClickToken + "\"}";
        answer(call, 1, s.oneClickLoginCode,
               s.oneClickLoginCode == 2000   ? "success"
               : s.oneClickLoginCode == 2003 ? "page closed"
                                             : "login failed",
               data);
        return {};
    });
    c.Method("verifySelfNumberToken", {T::Int, T::Object}, T::Void, [answer](const Invocation& call) -> Value {
        const auto code = Current().oneClickVerifyCode;
        answer(call, 1, code, code == 2000 ? "verified" : "verify failed", "");
        return {};
    });
    c.Method("cancelLogin", {T::Boolean, T::Object}, T::Void, [answer](const Invocation& call) -> Value {
        // Canceling has no setting: it answers 2000 whatever the Boolean argument is.
        answer(call, 1, 2000, "canceled", "");
        return {};
    });
    c.Method("hideLoginLoading", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        return {};
    });
    // This query and the three after it return a setting directly and are not recorded, so Calls
    // does not show that they were made.
    c.Method("isSimSupportedOk", {}, T::Boolean,
             [](const Invocation&) -> Value { return Current().oneClickSimSupported; });
    c.Method("getCurrentCarrierName", {}, T::String,
             [](const Invocation&) -> Value { return Current().oneClickCarrier; });
    c.Method("isDeviceCellularDataEnable", {T::Object}, T::Boolean, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        return Current().oneClickCellularData;
    });
    c.Method("getCurrentMobileNetworkName", {T::Object}, T::String, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        return Current().oneClickNetwork;
    });
    return c;
}

// WeChat's login use: initialize keeps the listener; login answers it with the authorization code.
StandInClass Wechat() {
    using T = Type;
    StandInClass c(kWechatSdkClass);
    c.Static("initialize", {T::Object, T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // Stores the listener that both login and buyItem answer later, so it has to run before
        // either of them.
        RecordUnder(call, kWechatSdkClass, 2);
        const auto code = Current().wechatInitCode;
        Answer(kWechatSdkClass, "onInitCallBack", {code, std::string(code == 0 ? "success" : "init failed")});
        return {};
    });
    c.Static("login", {}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        const auto s = Current();
        const bool ok = s.wechatLoginCode == 0;
        Answer(
            kWechatSdkClass, "onLoginCallBack",
            {s.wechatLoginCode, std::string(ok ? "success" : "login failed"), ok ? s.wechatAuthCode : std::string()});
        return {};
    });
    c.Static("isWechatAppInstalled", {}, T::Boolean,
             [](const Invocation&) -> Value { return Current().wechatInstalled; });
    // The pay use: sells through the scripted store and answers {"mch_id", "order_id"} as data.
    c.Static("buyItem", {T::String, T::String}, T::Void, [](const Invocation& call) -> Value {
        Record(call);
        // With exceptions turned off, malformed text yields a discarded value instead of throwing.
        // That value is not an object, so each lookup through text then gives an empty string.
        const auto prepay = nlohmann::json::parse(call.Arg<std::string>(0), nullptr, false);
        // The order of the checks matters: reading a missing key from a const JSON object with []
        // is undefined, so contains must come first. A missing key and a value that is not a
        // string both read as empty.
        const auto text = [&](const char* key) {
            return prepay.is_object() && prepay.contains(key) && prepay[key].is_string() ? prepay[key].get<std::string>()
                                                                                         : std::string();
        };
        std::string product = text("product_id");
        // A request that names no product buys the first catalogue entry. With an empty catalogue
        // the name stays empty and is passed to the store as it is.
        if (product.empty() && !ScriptedStore::Catalogue().empty()) product = ScriptedStore::Catalogue().front().id;
        const std::string orderId = call.Arg<std::string>(1);
        const std::string data = nlohmann::json{{"mch_id", text("partnerid")}, {"order_id", orderId}}.dump();
        // Read when the purchase starts and captured by value together with data, so the callback
        // does not depend on locals of this handler, and later changes to the fail code do not
        // affect this purchase.
        const auto failCode = VynStorePay::Settings().wechatFailCode;
        ScriptedStore::Buy("wechat", product, orderId, [data, failCode](const StorePurchase& p) {
            // Paid gives 0, Cancelled gives 2 and any other outcome the configured fail code. The
            // answer goes to the listener stored when the purchase ends, so a reset in between
            // leaves it unanswered.
            const std::int32_t code = p.outcome == StoreOutcome::Paid        ? 0
                                      : p.outcome == StoreOutcome::Cancelled ? 2
                                                                             : failCode;
            Answer(kWechatSdkClass, "onBuyItemCallBack", {code, p.message, data});
        });
        return {};
    });
    return c;
}

}  // namespace

// The edit runs with the mutex held, so it must not call Settings, Calls or Notify, which lock the
// same mutex. Handlers see the change the next time they copy the settings.
void VynLogin::Configure(const std::function<void(VynLoginSettings&)>& edit) {
    std::lock_guard lock(g_state.mutex);
    edit(g_state.settings);
}

VynLoginSettings VynLogin::Settings() {
    return Current();
}

// Returns a copy in call order; later calls do not change a list already fetched.
std::vector<std::string> VynLogin::Calls() {
    std::lock_guard lock(g_state.mutex);
    return g_state.calls;
}

// The name is a key of the listener map: usually the class name, or kHmsInitListenerKey for the
// listener given to Hms init. True means the call was handed to the Android thread, not that the
// listener has dealt with it.
bool VynLogin::Notify(const std::string& className, const std::string& method, std::vector<Value> args) {
    ProxyRef listener = ListenerOf(className);
    if (!listener) return false;
    AndroidThread::CallProxy(std::move(listener), method, std::move(args));
    return true;
}

std::vector<StandInClass> VynLoginStandInClasses() {
    {
        // Settings, record and listeners are cleared under one lock, so no other thread sees a
        // half-finished reset. Listeners must be registered again afterwards.
        std::lock_guard lock(g_state.mutex);
        g_state.settings = VynLoginSettings();
        g_state.calls.clear();
        g_state.listeners.clear();
    }
    return {GoogleLogin(),      GooglePlayGames(), Twitter(),  Vk(),    Hms(),
            HmsAccountObject(), Mirelo(),          OneClick(), Wechat()};
}

}  // namespace Platform::Android
