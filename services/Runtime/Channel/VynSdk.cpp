/*
 * Turns calls from the app into method calls on one Java object, and turns the Java side's
 * listener calls back into C++ callbacks. GetInstance finds that object and keeps it in a cache
 * next to the activity; when it is null the methods do nothing or return an empty, false or
 * default answer. The Call forms take the Java method's name from an Action and let exceptions
 * through, so code that uses them needs its own try block. Listeners log as soon as they are
 * called and queue the app's callback through VynThreadMgr::RunInMainThread. The platform and
 * provider lookups both start from the channel name and, for "internal", go on to a JSON text
 * fetched from the same object.
 */
#include "services/Runtime/Channel/VynSdk.h"

#include <atomic>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "platform/android/JavaClass.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Channel/ChannelLog.h"
#include "services/Runtime/Channel/GlobalSDK.h"
#include "services/Runtime/Native/NativeArgs.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

using Platform::Android::JavaClass;
using Platform::Android::JavaObject;
using Platform::Android::JavaProxy;
using Platform::Android::ProxyRef;
using Platform::Android::Value;
using Channel::IsBlank;
using Channel::Log;
using Native::TextArg;

namespace {

// The front and the activity, found once per run.
struct Cache {
    explicit Cache(Host::EngineContext&) {}
    JavaObject instance;
    JavaObject activity;
};
// Get() is tested for null wherever it is used; without a cache the lookups still work, but their
// result is not kept.
Host::EngineLocal<Cache> g_cache;

// Formats the enumerator by its spelling, so Action::PayInit becomes "PayInit" and
// Action::setPayListener becomes "setPayListener". Java method names are case-sensitive, so
// renaming an enumerator or changing its first letter changes which method is called.
std::string ActionName(VynSdk::Action action) { return Host::Format("{0}", action); }

// A listener of the channel: each method logs its line and runs its reaction.
ProxyRef Listener(const char* interfaceName, std::initializer_list<std::pair<const char*, std::function<void(const std::vector<Value>&)>>> methods) {
    auto proxy = std::make_shared<JavaProxy>(interfaceName);
    for (const auto& [name, run] : methods) {
        // The function is copied into the handler because the initializer list and its elements
        // are gone once the caller's full expression ends, while the proxy can be called long
        // after that. Each handler answers Java with an empty Value.
        proxy->On(name, [run = run](const std::vector<Value>& args) -> Value {
            run(args);
            return {};
        });
    }
    return proxy;
}

// Anti-addiction, must-update and reject-privacy: the exit callback with the code, on the main
// thread, where the game's code may run.
void SetExitListener(const char* setter, const char* interfaceName, const char* method, const char* line,
                     Login::ResultCode code, SDKLogin::ExitCallBack exitCallBack) {
    // The setter's name, the listener's interface and its one method arrive as text, so the three
    // public setters differ only in their arguments. Without a front no listener is installed, and
    // the exit callback is then never called from here.
    try {
        const JavaObject instance = VynSdk::GetInstance();
        if (instance.IsNull()) return;
        // `line` is captured as a bare pointer and read whenever the event arrives, so callers
        // must pass text that outlives the listener; the callers here pass string literals.
        auto listener = Listener(interfaceName, {{method, [exitCallBack, line, code](const std::vector<Value>&) {
                                                      Log(line);
                                                      // The event is logged even when no callback was
                                                      // given. Calling an empty std::function would throw
                                                      // on the main thread, outside this try block.
                                                      if (!exitCallBack) return;
                                                      VynThreadMgr::RunInMainThread(
                                                          [exitCallBack, code] { exitCallBack(code, ""); });
                                                  }}});
        instance.Call(setter, listener);
    } catch (const std::exception& e) {
        Log(Host::Format("VynSdk {0} Exception:{1}", setter, e.what()));
    }
}

// The text as a JSON object; none for anything else.
std::optional<nlohmann::json> JsonObject(const std::string& text) {
    try {
        auto parsed = nlohmann::json::parse(text);
        if (parsed.is_object()) return parsed;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The text "null" counts as empty, also with spaces around it. It is valid JSON but no object, so
// without this test the callers would treat it as a malformed answer instead of an absent one.
bool IsEmptyExtra(const std::string& text) {
    return IsBlank(text) || Host::TextUtil::Trim(text) == "null";
}

// "login_type": a channel's name, letter for letter, or its number.
std::optional<Login::Platform> PlatformOf(const nlohmann::json& value) {
    const std::string text = Utils::ValueText(value).value_or("");
    std::int64_t number = 0;
    // The form of the text decides how it is compared: one that parses as an integer is matched
    // against the platforms' numbers only, any other against their names only.
    const bool isNumber = Utils::TryParseInt64(text, number);
    for (const Login::Platform platform : Login::kPlatforms) {
        // The conditional binds more loosely than ==, so each arm is a whole comparison. A number
        // or name outside kPlatforms matches nothing and ends in none, so no unlisted value is
        // ever cast to a Platform.
        if (isNumber ? number == static_cast<int>(platform) : Host::Format("{0}", platform) == text) return platform;
    }
    return std::nullopt;
}

}  // namespace

JavaObject VynSdk::GetInstance() {
    Cache* cache = g_cache.Get();
    if (cache && !cache->instance.IsNull()) return cache->instance;
    try {
        // A null result may be stored too; the IsNull test above then sends the next call back to
        // this lookup.
        JavaObject instance = JavaClass(kClassName).CallStatic<JavaObject>("getInstance");
        if (cache) cache->instance = instance;
        return instance;
    } catch (const std::exception&) {
        // A failed lookup becomes a null object, so callers test IsNull() instead of catching an
        // exception.
        return {};
    }
}

JavaObject VynSdk::EngrelActivity() {
    Cache* cache = g_cache.Get();
    if (cache && !cache->activity.IsNull()) return cache->activity;
    try {
        JavaObject activity =
            JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
        if (cache) cache->activity = activity;
        return activity;
    } catch (const std::exception& e) {
        if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(std::string("VynSdk EngrelActivity Exception:") + e.what());
    }
    return {};
}

// Only the front is cached, not the name: each call asks Java again. The methods that build on
// this one therefore handle a blank answer themselves, even just after an earlier call succeeded.
std::string VynSdk::GetChannelClassName() {
    try {
        const JavaObject instance = GetInstance();
        if (!instance.IsNull()) return instance.Call<std::string>("getCcn");
    } catch (const std::exception& e) {
        Log(std::string("VynSdk GetChannelClassName Exception:") + e.what());
    }
    return {};
}

bool VynSdk::IsDomesticChannel() {
    const std::string name = GetChannelClassName();
    // "Global" is lowered to "global" and gives false, "oppo" gives true. A blank name also gives
    // false, so a missing front or a failed call counts as not domestic.
    return !IsBlank(name) && Host::TextUtil::ToLowerInvariant(name) != CHANNEL_GLOBAL;
}

std::optional<std::string> VynSdk::GetCustomParams(const std::optional<std::string>& key) {
    try {
        const JavaObject instance = GetInstance();
        if (instance.IsNull()) return std::nullopt;
        // A key that is none is sent to Java as an empty text.
        return instance.Call<std::optional<std::string>>("getCustomParams", key.value_or(std::string()));
    } catch (const std::exception& e) {
        Log(std::string("VynSdk GetCustomParams Exception:") + e.what());
    }
    return std::nullopt;
}

void VynSdk::Init() {
    try {
        // Without a front Call returns silently, so neither handler runs and nothing is logged
        // about the init.
        Call(Action::Init, Listener("com.vyn.framework.listener.IInitListener",
                                    {{"onSuccess", [](const std::vector<Value>&) { Log("Android channel sdk init success."); }},
                                     {"onFailed", [](const std::vector<Value>& args) {
                                          Log("Android channel sdk init fail.msg=" + TextArg(args, 0));
                                      }}}));
    } catch (const std::exception& e) {
        Log(std::string("VynSdk Init Exception:") + e.what());
    }
}

bool VynSdk::HasChannelExitDialog() {
    try {
        const JavaObject instance = GetInstance();
        // Calls the instance directly because the Call forms return nothing and this method needs
        // the bool. The activity is not passed.
        if (!instance.IsNull()) return instance.Call<bool>(ActionName(Action::IsChannelHasExitDialog));
    } catch (const std::exception& e) {
        Log(std::string("VynSdk HasChannelExitDialog Exception:") + e.what());
    }
    return false;
}

void VynSdk::ExitGame(V3SDKManager::ManagerCallback callback) {
    // One answer, whichever way the exit ends.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto answer = [callback, answered](bool success, std::string message) {
        // exchange returns the old value: the first caller reads false and goes on, each later one
        // reads true and is dropped. The flag is also set when there is no callback, in which case
        // nothing is queued.
        if (answered->exchange(true) || !callback) return;
        VynThreadMgr::RunInMainThread([callback, success, message = std::move(message)] { callback(success, message, ""); });
    };
    try {
        // Tested here although Call tests it too: Call would return without a word, and the
        // callback would wait for an answer that never comes.
        if (GetInstance().IsNull()) {
            answer(false, "exit game fail, msg=Android channel sdk null.");
            return;
        }
        Call(Action::Exit, Listener("com.vyn.framework.listener.IExitListener",
                                    {{"onSuccess", [answer](const std::vector<Value>&) {
                                          Log("Android channel sdk exit success.");
                                          answer(true, "exit game success");
                                      }},
                                     {"onFailed", [answer](const std::vector<Value>& args) {
                                          Log("Android channel sdk exit fail.msg=" + TextArg(args, 0));
                                          answer(false, "exit game fail, msg=" + TextArg(args, 0));
                                      }}}));
    } catch (const std::exception& e) {
        Log(std::string("VynSdk ExitGame Exception:") + e.what());
        // If the listener has already answered before the exception arrives, the flag drops this
        // second answer; otherwise it is the one the callback gets.
        answer(false, std::string("exit game fail, msg=") + e.what());
    }
}

void VynSdk::SubmitRoleInfo(std::int32_t type, const std::string& roleId, const std::string& roleName,
                            std::int64_t roleLevel, std::int64_t roleCreateTime, const std::string& zoneId,
                            const std::string& zoneName) {
    try {
        const JavaObject instance = GetInstance();
        if (instance.IsNull()) return;
        // Creates a new Java object for each report. It must be filled before submitRoleInfo
        // receives it; the zone goes into its server fields, and level and creation time are set
        // as text, 15 becoming "15".
        const JavaObject role(kRoleInfoClass);
        role.Call("setRoleId", roleId);
        role.Call("setRoleName", roleName);
        role.Call("setRoleLevel", std::to_string(roleLevel));
        role.Call("setRoleCreateTime", std::to_string(roleCreateTime));
        role.Call("setServerId", zoneId);
        role.Call("setServerName", zoneName);
        instance.Call("submitRoleInfo", EngrelActivity(), role, type);
    } catch (const std::exception& e) {
        Log(std::string("VynSdk SubmitRoleInfo Exception:") + e.what());
    }
}

void VynSdk::SetUserInfoUid(const std::string& uid) {
    try {
        const JavaObject instance = GetInstance();
        if (instance.IsNull()) return;
        // The uid is set on the object that getUserInfo returns, with no call back to the front
        // afterwards.
        instance.Call<JavaObject>("getUserInfo").Call("setUid", uid);
    } catch (const std::exception& e) {
        Log(std::string("VynSdk SetUserInfoUid Exception:") + e.what());
    }
}

void VynSdk::SetAntiAddictionListener(SDKLogin::ExitCallBack exitCallBack) {
    SetExitListener("setAntiAddictionListener", "com.vyn.framework.listener.IAntiAddictionListener", "onAntiAddiction",
                    "Android channel sdk onAntiAddiction.", Login::ResultCode::AntiAddiction, std::move(exitCallBack));
}

void VynSdk::SetMustUpdateListener(SDKLogin::ExitCallBack exitCallBack) {
    SetExitListener("setMustUpdateListener", "com.vyn.framework.listener.IMustUpdateListener", "onMustUpdate",
                    "Android channel sdk onMustUpdate.", Login::ResultCode::MustUpdate, std::move(exitCallBack));
}

void VynSdk::SetRejectPrivacyListener(SDKLogin::ExitCallBack exitCallBack) {
    SetExitListener("setRejectPrivacyListener", "com.vyn.framework.listener.IRejectPrivacyListener", "onRejectPrivacy",
                    "Android channel sdk onRejectPrivacy.", Login::ResultCode::RejectPrivacyProtocol,
                    std::move(exitCallBack));
}

void VynSdk::SetOnLogoutRequestedCallback(SDKLogin::LogoutRequestedCallback callback) {
    try {
        const JavaObject instance = GetInstance();
        if (instance.IsNull()) return;
        instance.Call("setOnLogoutRequestedListener",
                      Listener("com.vyn.framework.listener.IOnLogoutRequestedListener",
                               {{"onLogoutRequested", [callback](const std::vector<Value>&) {
                                     Log("Android channel sdk notify logout.");
                                     // This callback takes no arguments, so it is queued as it is;
                                     // the exit callbacks above need a wrapper that adds their
                                     // result code.
                                     VynThreadMgr::RunInMainThread(callback);
                                 }}}));
    } catch (const std::exception& e) {
        Log(std::string("VynSdk SetOnLogoutRequestedCallback Exception:") + e.what());
    }
}

// The activity always comes first in the Java argument list, before any object and the listener.
// EngrelActivity() can give a null object, which is then passed on as that argument.
void VynSdk::Call(Action action, const ProxyRef& proxy) {
    const JavaObject instance = GetInstance();
    if (!instance.IsNull()) instance.Call(ActionName(action), EngrelActivity(), proxy);
}

void VynSdk::Call(Action action, const JavaObject& object, const ProxyRef& proxy) {
    const JavaObject instance = GetInstance();
    if (!instance.IsNull()) instance.Call(ActionName(action), EngrelActivity(), object, proxy);
}

void VynSdk::Call(Action action, const std::string& data) {
    const JavaObject instance = GetInstance();
    if (!instance.IsNull()) instance.Call(ActionName(action), EngrelActivity(), data);
}

// For Java methods whose only parameter is the listener; the other forms would add the activity
// and so ask for a different signature.
void VynSdk::CallWithOutActivity(Action action, const ProxyRef& proxy) {
    const JavaObject instance = GetInstance();
    if (!instance.IsNull()) instance.Call(ActionName(action), proxy);
}

Login::Platform VynSdk::GetPlatformFromCcn(Login::Platform def) {
    const std::string name = GetChannelClassName();
    if (IsBlank(name)) {
        Log("Fail parser ccn value 2 platform which channelName invalid." + name);
        return def;
    }
    // From here on names are matched letter for letter, unlike in IsDomesticChannel: "oppo" is
    // found, "Oppo" falls through to the log line and `def`.
    if (name == "huawei") return Login::Platform::HuaweiHms;
    if (name == "mi") return Login::Platform::XiaoMi;
    if (name == "oppo") return Login::Platform::Oppo;
    if (name == "jiuyou") return Login::Platform::NineGame;
    if (name == "flexion") return Login::Platform::GooglePlusV3;
    // Every name but "internal" is settled by this point; only that one needs a second question to
    // Java.
    if (name != "internal") {
        Log("Fail parser ccn value 2 platform which not defined." + name);
        return def;
    }
    std::string extra;
    try {
        extra = GetInstance().Call<std::string>("getLoginExtraInfo");
    } catch (const std::exception& e) {
        Log(std::string("VynSdk getLoginExtraInfo Exception:") + e.what());
        return def;
    }
    // An absent extra is answered with Unknown, not with `def`. With `def` as Oppo, the extra
    // "null" gives Unknown, while "{}" has no "login_type" and gives Oppo.
    if (IsEmptyExtra(extra)) return Login::Platform::Unknown;
    const auto object = JsonObject(extra);
    // contains must be asked first: the object is const here, and operator[] on a const json has
    // undefined behaviour for a missing key.
    const auto platform = object && object->contains("login_type") ? PlatformOf((*object)["login_type"]) : std::nullopt;
    if (!platform) {
        Log("Fail parser login extra info 2 platform which login_type invalid.");
        return def;
    }
    return *platform;
}

std::string VynSdk::GetProviderFromCcn() {
    // Also taken for a blank name, since IsDomesticChannel answers false for it; a build without a
    // front thus gets the global provider, not an empty text.
    if (!IsDomesticChannel()) return GlobalSDK::Instance().GetGlobalPayProvider();
    const std::string name = GetChannelClassName();
    // The name has been fetched a second time, so it can be blank here even though the test above
    // saw a domestic one.
    if (IsBlank(name)) return {};
    // These texts are the pay side's own spelling and need not equal the channel name: "mi"
    // becomes "xiaomi" and "jiuyou" becomes "ninegame". A new channel needs a line here and one in
    // GetPlatformFromCcn.
    if (name == "huawei") return "huaweihms";
    if (name == "mi") return "xiaomi";
    if (name == "oppo") return "oppo";
    if (name == "jiuyou") return "ninegame";
    if (name == "flexion") return "flexion";
    if (name != "internal") {
        Log("Fail parser ccn value 2 provider which not defined." + name);
        return {};
    }
    std::string extra;
    try {
        extra = GetInstance().Call<std::string>("getPayExtraInfo");
    } catch (const std::exception& e) {
        Log(std::string("VynSdk getPayExtraInfo Exception:") + e.what());
        return {};
    }
    if (IsEmptyExtra(extra)) return "internal";
    const auto object = JsonObject(extra);
    if (!object) {
        Log("Fail parser pay extra info 2 provider which not json object.");
        return {};
    }
    // An object without "pay_type" gives "" with no log line, and a value that is present is
    // passed on as text without being compared with the known providers.
    return object->contains("pay_type") ? Utils::ValueText((*object)["pay_type"]).value_or("") : std::string();
}

}  // namespace Vyn
