// com.qor.android.AndroidUtility, the framework's helper class on the Android side: manifest
// meta-data from the settings, the scripted baseband and emulator answers, and a strict mode that
// is only switched on in the records (the stand-in collects no violations).
#include "platform/android/DefaultStandIns.h"
#include "platform/android/StandInHelpers.h"
#include "platform/android/StandIns.h"

namespace Platform::Android {

namespace {

StandInClass AndroidUtility() {
    using T = Type;
    StandInClass c("com.qor.android.AndroidUtility");
    // A key that is missing, or holds the other kind of value, reads as Android's Bundle reads it:
    // null for a string, 0 for an integer.
    c.Static("getStringFromMetaData", {T::Object, T::String}, T::String, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        const auto settings = StandIns::Settings();
        auto it = settings.metaData.find(call.Arg<std::string>(1));
        if (it == settings.metaData.end()) return std::monostate{};
        if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
        return std::monostate{};
    });
    c.Static("getIntFromMetaData", {T::Object, T::String}, T::Int, [](const Invocation& call) -> Value {
        RequiredObject(call, 0);
        const auto settings = StandIns::Settings();
        auto it = settings.metaData.find(call.Arg<std::string>(1));
        if (it == settings.metaData.end()) return std::int32_t{0};
        if (const auto* number = std::get_if<std::int32_t>(&it->second)) return *number;
        return std::int32_t{0};
    });
    c.Static("getBaseBandVersion", {}, T::String,
             [](const Invocation&) -> Value { return StandIns::Settings().baseBandVersion; });
    c.Static("isEmulator", {}, T::Boolean, [](const Invocation&) -> Value { return StandIns::Settings().isEmulator; });
    c.Static("openStrictMode", {T::Boolean}, T::Boolean, [](const Invocation&) -> Value {
        StandIns::Record([](StandInRecords& r) { r.strictModeOn = true; });
        return true;
    });
    c.Static("pollViolationLog", {}, T::String, [](const Invocation&) -> Value { return std::string(); });
    return c;
}

}  // namespace

std::vector<StandInClass> AndroidUtilityStandInClasses() {
    return {AndroidUtility()};
}

}  // namespace Platform::Android
