// What the phone tells about itself beyond the build facts: the "android_id" setting, the
// activity's resources (configuration, locale, the status bar's dimension), URIs, telephony and
// Google Play services' availability (with the error dialog it offers), all from the settings.
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

constexpr const char* kUriClass = "android.net.Uri$StringUri";
constexpr const char* kPlayServicesDialogClass = "android.app.Dialog";

StandInClass SettingsSystem() {
    using T = Type;
    StandInClass c("android.provider.Settings$System");
    c.Static("getString", {T::Object, T::String}, T::String, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        if (call.Arg<std::string>(1) != "android_id") return std::monostate{};
        const auto id = StandIns::Settings().androidId;
        return id ? Value(*id) : Value(std::monostate{});
    });
    return c;
}

StandInClass ContentResolver() {
    return StandInClass(kContentResolverClass);
}

StandInClass Resources() {
    using T = Type;
    StandInClass c(kResourcesClass);
    c.Method("getConfiguration", {}, T::Object, [](const Invocation&) -> Value {
        auto configuration = JavaObject::Make("android.content.res.Configuration");
        configuration.Set("locale", JavaObject::Make("java.util.Locale").Ref());
        return configuration.Ref();
    });
    // Only the status bar's height is a known dimension; anything else has identifier 0.
    c.Method("getIdentifier", {T::String, T::String, T::String}, T::Int, [](const Invocation& call) -> Value {
        const bool statusBar = call.Arg<std::string>(0) == "status_bar_height" && call.Arg<std::string>(1) == "dimen" &&
                               call.Arg<std::string>(2) == "android";
        return statusBar ? StandIns::Settings().statusBarHeightId : 0;
    });
    c.Method("getDimensionPixelSize", {T::Int}, T::Int, [](const Invocation& call) -> Value {
        const auto settings = StandIns::Settings();
        const auto id = call.Arg<std::int32_t>(0);
        if (id == 0 || id != settings.statusBarHeightId) {
            throw AndroidException("android.content.res.Resources$NotFoundException",
                                   "Resource ID #0x" + std::to_string(id));
        }
        return settings.statusBarHeight;
    });
    return c;
}

StandInClass Configuration() {
    StandInClass c("android.content.res.Configuration");
    c.Field("locale", Type::Object);
    c.Method("getLocales", {}, Type::Object,
             [](const Invocation&) -> Value { return JavaObject::Make("android.os.LocaleList").Ref(); });
    return c;
}

StandInClass LocaleList() {
    StandInClass c("android.os.LocaleList");
    c.Method("get", {Type::Int}, Type::Object, [](const Invocation& call) -> Value {
        if (call.Arg<std::int32_t>(0) != 0) return std::monostate{};
        return JavaObject::Make("java.util.Locale").Ref();
    });
    return c;
}

StandInClass Locale() {
    StandInClass c("java.util.Locale");
    c.Method("getCountry", {}, Type::String,
             [](const Invocation&) -> Value { return StandIns::Settings().localeCountry; });
    return c;
}

StandInClass Uri() {
    StandInClass c(kUriClass);
    c.Method("toString", {}, Type::String, [](const Invocation& call) -> Value {
        const auto* text = call.self.State<std::string>();
        return text ? *text : std::string();
    });
    return c;
}

StandInClass TelephonyManager() {
    StandInClass c(kTelephonyManagerClass);
    c.Method("getNetworkType", {}, Type::Int,
             [](const Invocation&) -> Value { return StandIns::Settings().networkType; });
    return c;
}

StandInClass GoogleApiAvailability() {
    using T = Type;
    StandInClass c("com.google.android.gms.common.GoogleApiAvailability");
    c.Static("getInstance", {}, T::Object, [](const Invocation&) -> Value {
        return JavaObject::Make("com.google.android.gms.common.GoogleApiAvailability").Ref();
    });
    c.Method("isGooglePlayServicesAvailable", {T::Object}, T::Int, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        return StandIns::Settings().playServicesCode;
    });
    c.Method("isUserResolvableError", {T::Int}, T::Boolean, [](const Invocation& call) -> Value {
        const auto settings = StandIns::Settings();
        return call.Arg<std::int32_t>(0) == settings.playServicesCode && settings.playServicesCode != 0 &&
               settings.playServicesResolvable;
    });
    // The dialog is shown by its show(); the records keep the code and the request code it was for.
    c.Method("getErrorDialog", {T::Object, T::Int, T::Int}, T::Object, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        return JavaObject::Make(kPlayServicesDialogClass,
                                std::make_pair(call.Arg<std::int32_t>(1), call.Arg<std::int32_t>(2)))
            .Ref();
    });
    return c;
}

StandInClass PlayServicesDialog() {
    StandInClass c(kPlayServicesDialogClass);
    c.Method("show", {}, Type::Void, [](const Invocation& call) -> Value {
        if (const auto* shown = call.self.State<std::pair<std::int32_t, std::int32_t>>())
            StandIns::Record([&](StandInRecords& records) { records.playServicesDialogs.push_back(*shown); });
        return {};
    });
    return c;
}

}  // namespace

Value LaunchUri() {
    std::string uri = StandIns::Settings().launchUri;
    if (uri.empty()) return std::monostate{};
    return JavaObject::Make(kUriClass, std::move(uri)).Ref();
}

std::vector<StandInClass> PhoneStandInClasses() {
    return {SettingsSystem(),   ContentResolver(),      Resources(), Configuration(), LocaleList(), Locale(), Uri(),
            TelephonyManager(), GoogleApiAvailability(), PlayServicesDialog()};
}

}  // namespace Platform::Android
