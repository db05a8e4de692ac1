#include "common/Runtime/Utils/AndroidUtility.h"

#include <string_view>
#include <utility>

#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "platform/android/AndroidException.h"
#include "platform/android/JavaClass.h"
#include "platform/android/StandIns.h"

namespace Qor::Android {

using Platform::Android::AndroidException;
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;

namespace {

// Runs `call` on a freshly opened helper class, releasing it afterwards; an Android-side failure
// gives `fallback` (after `onFailure`, when given).
template <typename R, typename Call, typename OnFailure>
R CallHelper(R fallback, Call&& call, OnFailure&& onFailure) {
    try {
        JavaClass helper(AndroidUtility::kJavaClass);
        R result = call(helper);
        helper.Dispose();
        return result;
    } catch (const AndroidException& e) {
        onFailure(e);
        return fallback;
    }
}

template <typename R, typename Call>
R CallHelper(R fallback, Call&& call) {
    return CallHelper(std::move(fallback), std::forward<Call>(call), [](const AndroidException&) {});
}

// As CallHelper, with the current activity fetched first (its failure propagates) and released
// after the call.
template <typename R, typename Call>
R CallWithActivity(R fallback, Call&& call) {
    JavaObject activity = AndroidUtility::GetCurrentActivity();
    R result = CallHelper(std::move(fallback), [&](const JavaClass& helper) { return call(helper, activity); });
    activity.Dispose();
    return result;
}

void LogFailure(std::string_view format, const AndroidException& e) {
    Host::Log::Error(Host::Format(Host::Culture::Invariant(), format, std::string(e.what())));
}

}  // namespace

JavaObject AndroidUtility::GetCurrentActivity() {
    if (!Host::Platform::IsAndroid()) return {};
    JavaClass player(Platform::Android::kPlayerActivityClass);
    auto activity = player.GetStatic<JavaObject>("currentActivity");
    player.Dispose();
    return activity;
}

std::optional<std::string> AndroidUtility::GetStringFromMetaData(const std::string& key) {
    if (!Host::Platform::IsAndroid()) return std::nullopt;
    return CallWithActivity(std::optional<std::string>{}, [&](const JavaClass& helper, const JavaObject& activity) {
        return helper.CallStatic<std::optional<std::string>>("getStringFromMetaData", activity, key);
    });
}

std::int32_t AndroidUtility::GetIntFromMetaData(const std::string& key) {
    if (!Host::Platform::IsAndroid()) return 0;
    return CallWithActivity(std::int32_t{0}, [&](const JavaClass& helper, const JavaObject& activity) {
        return helper.CallStatic<std::int32_t>("getIntFromMetaData", activity, key);
    });
}

std::string AndroidUtility::GetBaseBandVersion() {
    if (!Host::Platform::IsAndroid()) return {};
    return CallHelper(
        std::string(),
        [](const JavaClass& helper) { return helper.CallStatic<std::optional<std::string>>("getBaseBandVersion").value_or(""); },
        [](const AndroidException& e) { LogFailure("Failed to get base band version: {0}", e); });
}

bool AndroidUtility::IsEmulator() {
    if (!Host::Platform::IsAndroid()) return false;
    return CallHelper(
        false, [](const JavaClass& helper) { return helper.CallStatic<bool>("isEmulator"); },
        [](const AndroidException& e) { LogFailure("Failed to invoke isEmulator: {0}", e); });
}

bool AndroidUtility::OpenStrictMode(bool log) {
    if (!Host::Platform::IsAndroid()) return false;
    return CallWithActivity(false, [&](const JavaClass& helper, const JavaObject&) {
        return helper.CallStatic<bool>("openStrictMode", log);
    });
}

std::optional<std::string> AndroidUtility::PollStrictExceptionLog() {
    if (!Host::Platform::IsAndroid()) return std::nullopt;
    return CallWithActivity(std::optional<std::string>{}, [](const JavaClass& helper, const JavaObject&) {
        return helper.CallStatic<std::optional<std::string>>("pollViolationLog");
    });
}

}  // namespace Qor::Android
