// The player activity and what it reaches: package manager, intents, pending intents, the alarm
// service, and process exit. Everything is recorded in StandIns; nothing really happens.
#include "host/base/Clock.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

// Builds the tables that answer Java calls on the activity and the system classes around it. Each
// function fills one StandInClass with lambdas, and ActivityStandInClasses gives them out as one
// list. Answers come from StandIns::Settings at the time of the call, effects go to
// StandIns::Record, and granted permissions are written back to the settings. Intents, choosers
// and component names all carry an IntentInfo as object state, which is how an intent's content
// passes on to pending intents and restart tasks.
constexpr std::int32_t kFlagActivityNewTask = 0x10000000;
constexpr std::int32_t kFlagActivityClearTask = 0x00008000;

// Takes the info by value and moves it into the object, so a caller that passes a named copy can
// go on using its own without touching the intent.
Value NewIntent(IntentInfo info) {
    return JavaObject::Make("android.content.Intent", std::move(info)).Ref();
}

Value SystemService(const std::string& name) {
    if (name == "vibrator") {
        // A device without a vibrator answers null, just as an unknown service name does, so
        // callers have to cope with null here.
        if (!StandIns::Settings().vibratorPresent) return std::monostate{};
        return JavaObject::Make("android.os.SystemVibrator").Ref();
    }
    if (name == "alarm") return JavaObject::Make("android.app.AlarmManager").Ref();
    if (name == "window") return JavaObject::Make("android.view.WindowManagerImpl").Ref();
    if (name == "activity") return JavaObject::Make(kActivityManagerClass).Ref();
    if (name == "phone") return JavaObject::Make(kTelephonyManagerClass).Ref();
    return std::monostate{};  // as Android answers for services it does not know
}

// Asks the user (the scripted answers) for each permission not yet granted, then reports the
// outcome to `listener` on the Android thread.
void RequestPermissions(const std::vector<std::string>& permissions, std::int32_t requestCode, ProxyRef listener) {
    // One result for each requested name, in request order: the listener gets both lists and
    // matches them by position.
    std::vector<std::int32_t> results;
    // Grants made here stay in the settings, so checkSelfPermission sees them and a later request
    // does not ask again. A refusal is not stored in the granted set, so the next request consults
    // the answers anew.
    StandIns::Configure([&](StandInSettings& s) {
        for (const auto& permission : permissions) {
            if (!s.grantedPermissions.contains(permission)) {
                auto answer = s.requestAnswers.find(permission);
                // A scripted answer for this permission wins over the general grantWhenAsked. With
                // grantWhenAsked true and an answer of false for one name, that name is denied and
                // the others are granted.
                if (answer == s.requestAnswers.end() ? s.grantWhenAsked : answer->second) {
                    s.grantedPermissions.insert(permission);
                }
            }
            // Reads the set again instead of the answer, which covers permissions granted before
            // as well as those granted just now. A name listed twice gets two equal results.
            results.push_back(s.grantedPermissions.contains(permission) ? kPermissionGranted : kPermissionDenied);
        }
    });
    // Recorded ahead of the callback and outside Configure, so the request is already in the
    // records when the listener is called.
    StandIns::Record([&](StandInRecords& r) { r.permissionRequests.push_back({permissions, requestCode}); });
    AndroidThread::CallProxy(std::move(listener), "onRequestPermissionsResult",
                             {requestCode, permissions, std::move(results)});
}

// The same name may be registered with different parameter lists, as the two forms of
// requestPermissions are. The lambdas capture nothing and look the settings up per call, so
// settings changed after the table is built still count.
StandInClass PlayerActivity() {
    using T = Type;
    StandInClass c(kPlayerActivityClass);
    c.StaticField("currentActivity", T::Object, [] { return StandIns::CurrentActivity().Ref(); });
    c.Method("finish", {}, T::Void, [](const Invocation&) -> Value {
        // Finishing is a mere count: nothing here clears the current activity, and the caller
        // carries on.
        StandIns::Record([](StandInRecords& r) { ++r.finishCount; });
        return {};
    });
    c.Method("startActivity", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        // Called for its check of the argument, before the state is read; the object it returns is
        // not needed.
        RequiredObject(call, 0);
        // This is a copy, so flags or extras set on the same intent after the start do not alter
        // the record.
        auto intent = StateOf<IntentInfo>(call, 0);
        StandIns::Record([&](StandInRecords& r) { r.startedActivities.push_back(intent); });
        return {};
    });
    c.Method("getSystemService", {T::String}, T::Object,
             [](const Invocation& call) { return SystemService(call.Arg<std::string>(0)); });
    c.Method("getPackageManager", {}, T::Object, [](const Invocation&) -> Value {
        return JavaObject::Make("android.app.ApplicationPackageManager").Ref();
    });
    c.Method("getWindowManager", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make("android.view.WindowManagerImpl").Ref(); });
    c.Method("getPackageName", {}, T::String,
             [](const Invocation&) -> Value { return StandIns::Settings().packageName; });
    c.Method("getFilesDir", {}, T::Object, [](const Invocation&) { return FilesDir(); });
    c.Method("getAssets", {}, T::Object, [](const Invocation&) { return AssetManagerObject(); });
    // The preferences are chosen by the class name the call was made on, not by a fixed name; the
    // mode argument is not read.
    c.Method("getPreferences", {T::Int}, T::Object,
             [](const Invocation& call) { return ActivityPreferences(call.className); });
    // Registering no receiver answers the sticky broadcast of the filter's action.
    c.Method("registerReceiver", {T::Object, T::Object}, T::Object, [](const Invocation& call) -> Value {
        // The filter's state is its action string. A filter without one is treated as having an
        // empty action, and the receiver argument is not looked at.
        const auto* action = RequiredObject(call, 1).State<std::string>();
        return StickyBroadcast(action ? *action : std::string());
    });
    c.Method("getApplication", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make("android.app.Application").Ref(); });
    // Reports the class named in the call rather than kPlayerActivityClass.
    c.Method("getClass", {}, T::Class, [](const Invocation& call) -> Value { return ClassRef{call.className}; });
    c.Method("getContentResolver", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make(kContentResolverClass).Ref(); });
    c.Method("getResources", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make(kResourcesClass).Ref(); });
    // The intent that started the activity, with the launch URI as its data.
    c.Method("getIntent", {}, T::Object, [](const Invocation&) -> Value {
        // The class name matters: Intent's getData answers the launch URI just for intents that
        // name the player activity. Fields not listed keep their defaults.
        return NewIntent({.packageName = StandIns::Settings().packageName, .className = kPlayerActivityClass});
    });
    c.Method("checkSelfPermission", {T::String}, T::Int, [](const Invocation& call) -> Value {
        return StandIns::Settings().grantedPermissions.contains(call.Arg<std::string>(0)) ? kPermissionGranted
                                                                                          : kPermissionDenied;
    });
    c.Method("requestPermissions", {T::StringArray, T::Int}, T::Void, [](const Invocation& call) -> Value {
        // This form has no listener, so null is passed; the grants and the record are made all the
        // same.
        RequestPermissions(call.Arg<std::vector<std::string>>(0), call.Arg<std::int32_t>(1), nullptr);
        return {};
    });
    // The player's own form: the outcome also goes to a PermissionResultListener proxy.
    c.Method("requestPermissions", {T::StringArray, T::Int, T::Object}, T::Void, [](const Invocation& call) -> Value {
        // get_if gives a null pointer for an argument that holds no proxy, such as a Java null,
        // where std::get would throw.
        const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[2]);
        RequestPermissions(call.Arg<std::vector<std::string>>(0), call.Arg<std::int32_t>(1),
                           listener ? *listener : nullptr);
        return {};
    });
    // The engine's player object, whose view is the player's view (PlayerView.h).
    c.Field("mEngrelPlayer", T::Object, [](const JavaObject&) { return EngrelPlayerObject(); });
    return c;
}

StandInClass PackageManager() {
    using T = Type;
    StandInClass c("android.app.ApplicationPackageManager");
    c.Method("hasSystemFeature", {T::String}, T::Boolean, [](const Invocation& call) -> Value {
        return StandIns::Settings().systemFeatures.contains(call.Arg<std::string>(0));
    });
    c.Method("getLaunchIntentForPackage", {T::String}, T::Object, [](const Invocation& call) -> Value {
        // Other packages have no launch intent, not even those in installedPackages: the name must
        // equal the app's own.
        auto packageName = call.Arg<std::string>(0);
        if (packageName != StandIns::Settings().packageName) return std::monostate{};
        // Filled by position, so the first three fields of IntentInfo must stay in the order
        // package, class, flags. As the class is the player activity, getData on this intent
        // answers the launch URI too.
        return NewIntent({packageName, kPlayerActivityClass, kFlagActivityNewTask});
    });
    c.Method("getInstalledPackages", {T::Int}, T::Object, [](const Invocation&) -> Value {
        // One copy serves both the app's name and the list, so the two cannot come from different
        // states of the settings.
        const auto settings = StandIns::Settings();
        // The app itself comes first, so the list is never empty. If installedPackages names it as
        // well, it appears twice.
        std::vector<std::string> names{settings.packageName};
        names.insert(names.end(), settings.installedPackages.begin(), settings.installedPackages.end());
        return InstalledPackageList(names);
    });
    return c;
}

// The constructors set an IntentInfo as the object's state and the other methods look it up.
// Setters answer the same object so that calls can be chained, and skip the change when the state
// is missing; getters then answer null, zero or the given default.
StandInClass Intent() {
    using T = Type;
    StandInClass c("android.content.Intent");
    c.Constructor({}, [](const Invocation& call) -> Value {
        call.self.Ref()->state = IntentInfo{};
        return {};
    });
    // An explicit intent for a class of this app.
    c.Constructor({T::Object, T::Class}, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        const auto* cls = std::get_if<ClassRef>(&call.args[1]);
        // A null class argument gives an empty class name, for which getComponent later answers
        // null.
        call.self.Ref()->state = IntentInfo{StandIns::Settings().packageName, cls ? cls->name : std::string(), 0};
        return {};
    });
    c.Method("setFlags", {T::Int}, T::Object, [](const Invocation& call) -> Value {
        // Replaces the flags, while addFlags below merges them: 0x10000000 followed by
        // addFlags(0x00008000) gives 0x10008000, but followed by setFlags(0x00008000) it leaves
        // 0x00008000.
        if (auto* intent = call.self.State<IntentInfo>()) intent->flags = call.Arg<std::int32_t>(0);
        return call.self.Ref();
    });
    c.Method("addFlags", {T::Int}, T::Object, [](const Invocation& call) -> Value {
        if (auto* intent = call.self.State<IntentInfo>()) intent->flags |= call.Arg<std::int32_t>(0);
        return call.self.Ref();
    });
    c.Method("getFlags", {}, T::Int, [](const Invocation& call) -> Value {
        auto* intent = call.self.State<IntentInfo>();
        return intent ? intent->flags : 0;
    });
    c.Method("getIntExtra", {T::String, T::Int}, T::Int, [](const Invocation& call) -> Value {
        const auto* intent = call.self.State<IntentInfo>();
        if (!intent) return call.Arg<std::int32_t>(1);
        // Looks in intExtras alone. The putExtra below stores into stringExtras, so a string
        // stored under the same key does not show here and the default is returned.
        auto extra = intent->intExtras.find(call.Arg<std::string>(0));
        return extra == intent->intExtras.end() ? call.Arg<std::int32_t>(1) : extra->second;
    });
    c.Method("getData", {}, T::Object, [](const Invocation& call) -> Value {
        const auto* intent = call.self.State<IntentInfo>();
        // Decided by the class name and not by how the intent came about, so an explicit intent
        // built for the player activity has the URI too, while a chooser answers null.
        if (!intent || intent->className != kPlayerActivityClass) return std::monostate{};
        return LaunchUri();
    });
    c.Method("getComponent", {}, T::Object, [](const Invocation& call) -> Value {
        auto* intent = call.self.State<IntentInfo>();
        if (!intent || intent->className.empty()) return std::monostate{};
        // Just the package and class go into the component; flags, action and extras are left
        // behind.
        return JavaObject::Make("android.content.ComponentName", IntentInfo{intent->packageName, intent->className, 0})
            .Ref();
    });
    // The text share intent's parts.
    c.StaticField("ACTION_SEND", T::String, [] { return Value(std::string("android.intent.action.SEND")); });
    c.StaticField("EXTRA_SUBJECT", T::String, [] { return Value(std::string("android.intent.extra.SUBJECT")); });
    c.StaticField("EXTRA_TEXT", T::String, [] { return Value(std::string("android.intent.extra.TEXT")); });
    c.Method("setAction", {T::String}, T::Object, [](const Invocation& call) -> Value {
        if (auto* intent = call.self.State<IntentInfo>()) intent->action = call.Arg<std::string>(0);
        return call.self.Ref();
    });
    c.Method("setType", {T::String}, T::Object, [](const Invocation& call) -> Value {
        if (auto* intent = call.self.State<IntentInfo>()) intent->type = call.Arg<std::string>(0);
        return call.self.Ref();
    });
    c.Method("setPackage", {T::String}, T::Object, [](const Invocation& call) -> Value {
        if (auto* intent = call.self.State<IntentInfo>()) intent->package = call.Arg<std::string>(0);
        return call.self.Ref();
    });
    c.Method("putExtra", {T::String, T::String}, T::Object, [](const Invocation& call) -> Value {
        // A second extra under the same key overwrites the first.
        if (auto* intent = call.self.State<IntentInfo>())
            intent->stringExtras[call.Arg<std::string>(0)] = call.Arg<std::string>(1);
        return call.self.Ref();
    });
    c.Static("createChooser", {T::Object, T::String}, T::Object, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        IntentInfo chooser;
        chooser.action = "android.intent.action.CHOOSER";
        chooser.chooserTitle = call.Arg<std::string>(1);
        // An IntentInfo cannot contain another by value, hence the pointer. It holds a const copy,
        // so later setters on the original intent do not reach the chooser's target.
        chooser.chooserTarget = std::make_shared<const IntentInfo>(StateOf<IntentInfo>(call, 0));
        return NewIntent(std::move(chooser));
    });
    c.Static("makeRestartActivityTask", {T::Object}, T::Object, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // The argument is a ComponentName, whose state is an IntentInfo as well, which is why it
        // can be turned into an intent directly.
        auto component = StateOf<IntentInfo>(call, 0);
        // Assigned, not merged, so the result is exactly 0x10008000. The change is made to a local
        // copy and the component object keeps its own flags.
        component.flags = kFlagActivityNewTask | kFlagActivityClearTask;
        return NewIntent(component);
    });
    return c;
}

// Has no constructor here: its objects come from Intent's getComponent, which supplies the
// IntentInfo read below. Without that state both names are empty.
StandInClass ComponentName() {
    using T = Type;
    StandInClass c("android.content.ComponentName");
    c.Method("getClassName", {}, T::String, [](const Invocation& call) -> Value {
        auto* info = call.self.State<IntentInfo>();
        return info ? info->className : std::string();
    });
    c.Method("getPackageName", {}, T::String, [](const Invocation& call) -> Value {
        auto* info = call.self.State<IntentInfo>();
        return info ? info->packageName : std::string();
    });
    return c;
}

StandInClass PendingIntent() {
    using T = Type;
    StandInClass c("android.app.PendingIntent");
    c.Static("getActivity", {T::Object, T::Int, T::Object, T::Int}, T::Object, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        // The arguments are context, request code, intent and flags, so the two integers are at
        // positions 1 and 3 and the intent at 2. Its state is read now, at creation.
        PendingIntentInfo info{call.Arg<std::int32_t>(1), call.Arg<std::int32_t>(3), StateOf<IntentInfo>(call, 2)};
        // Each call adds a record, even when the request code and intent equal an earlier one;
        // Android would hand back the existing pending intent instead.
        StandIns::Record([&](StandInRecords& r) { r.pendingIntents.push_back(info); });
        return JavaObject::Make("android.app.PendingIntent", info).Ref();
    });
    return c;
}

StandInClass AlarmManager() {
    using T = Type;
    StandInClass c("android.app.AlarmManager");
    c.Method("set", {T::Int, T::Long, T::Object}, T::Void, [](const Invocation& call) -> Value {
        // Type, trigger time and the pending intent's state. Nothing here schedules or fires the
        // alarm, so a restart planned this way is seen by reading the records.
        AlarmRecord alarm{call.Arg<std::int32_t>(0), call.Arg<std::int64_t>(1), StateOf<PendingIntentInfo>(call, 2)};
        StandIns::Record([&](StandInRecords& r) { r.alarms.push_back(alarm); });
        return {};
    });
    return c;
}

StandInClass Process() {
    using T = Type;
    StandInClass c("android.os.Process");
    // Comes from the settings and not from the host process, so killProcess(myPid()) records a
    // number the test has chosen.
    c.Static("myPid", {}, T::Int, [](const Invocation&) -> Value { return StandIns::Settings().pid; });
    c.Static("killProcess", {T::Int}, T::Void, [](const Invocation& call) -> Value {
        // Unlike on a device, control returns to the caller, so code after the kill still runs;
        // the same holds for System.exit below.
        StandIns::Record([&](StandInRecords& r) { r.killedProcesses.push_back(call.Arg<std::int32_t>(0)); });
        return {};
    });
    return c;
}

StandInClass System() {
    using T = Type;
    StandInClass c("java.lang.System");
    // Reads the host's clock, so an alarm time computed from it moves with that clock and not with
    // a fixed test value.
    c.Static("currentTimeMillis", {}, T::Long,
             [](const Invocation&) -> Value { return Host::Clock::UtcUnixMilliseconds(); });
    c.Static("exit", {T::Int}, T::Void, [](const Invocation& call) -> Value {
        StandIns::Record([&](StandInRecords& r) { r.exitCodes.push_back(call.Arg<std::int32_t>(0)); });
        return {};
    });
    return c;
}

}  // namespace

// Builds new tables on each call; a class added to this file has to be listed here to be part of
// the result.
std::vector<StandInClass> ActivityStandInClasses() {
    return {PlayerActivity(), PackageManager(), Intent(),  ComponentName(),
            PendingIntent(),  AlarmManager(),   Process(), System()};
}

}  // namespace Platform::Android
