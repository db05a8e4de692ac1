/*
 * Settles which ad permissions apply for a country and passes them as flags to a callback.
 * RequestPermission answers from the stored text if there is one, opens a consent dialog for a
 * listed country, and otherwise stores and grants all four permissions. The dialog answers on
 * another thread through OnDialogAnswer, so the callback is kept in a Request shared by the run
 * and guarded by its mutex. The stored text is the same comma-separated list that FlagsOf reads,
 * so a later request gives the flags of the first answer.
 */
#include "services/Runtime/Auth/ADPermissionsUtil.h"

#include <memory>
#include <mutex>
#include <vector>

#include "host/base/CaughtException.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "host/storage/Preferences.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynAdPermissions.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/RunShared.h"

namespace Vyn::Utils {

namespace {
using Platform::Android::JavaClass;
using Platform::Android::JavaObject;

constexpr const char* kEuCountries[] = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI",
                                        "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU",
                                        "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};

// The running host's request: the latest callback, which the Android thread reads too, and the
// activity, read once.
struct Request {
    std::mutex mutex;
    ADPermissionsUtil::Callback callback;
    bool activityRead = false;
    JavaObject activity;

    // Copies the callback under the lock and calls it after the release. The mutex is not
    // recursive, so a callback that starts a new request would otherwise block on it. The callback
    // runs on whichever thread brings the answer.
    void Answer(ADPermissionType granted) {
        ADPermissionsUtil::Callback call;
        {
            std::lock_guard lock(mutex);
            call = callback;
        }
        if (call) call(granted);
    }
};

RunShared<Request>& TheRun() {
    // Process-wide, never destroyed: only the key of each host's value; a host that ends after the
    // statics still finds it.
    static auto* run = new RunShared<Request>();
    return *run;
}

void Log(const std::string& message) {
    if (LogUtil* log = LogUtil::I()) log->Log(message);
}

void LogError(const std::string& message) {
    if (LogUtil* log = LogUtil::I()) log->LogError(message);
}

// Any text stored here, unless empty, settles later requests: they are answered from it and show
// no dialog.
void Store(const std::string& granted) {
    Host::Preferences::SetString(ADPermissionsUtil::_adPermissionKey, granted);
    Host::Preferences::Save();
}

// The dialog's answer, on the Android side's thread.
void OnDialogAnswer(const std::shared_ptr<Request>& request, const std::string& granted) {
    ADPermissionType flags = ADPermissionType::ADStorage;
    try {
        Log("permission callback value = " + granted);
        // An empty answer is stored as the ad-storage name, because an empty stored text reads as
        // no answer and would bring the dialog up again.
        if (granted.empty()) {
            Store(ADPermissionsUtil::ADStorageStr);
        } else {
            flags = ADPermissionsUtil::FlagsOf(granted);
            Store(granted);
        }
    } catch (...) {
        Store(ADPermissionsUtil::ADStorageStr);
        flags = ADPermissionType::ADStorage;
    }
    // Kept outside the try, so an exception thrown by the callback cannot overwrite the stored
    // answer.
    request->Answer(flags);
}

JavaObject Activity(Request& request) {
    std::lock_guard lock(request.mutex);
    if (!request.activityRead) {
        // Set before the read, so a failed read is not repeated and later calls get the same empty
        // handle.
        request.activityRead = true;
        try {
            request.activity =
                JavaClass(Platform::Android::kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
        } catch (...) {
            LogError("mEngrelActivity error: " + Host::CaughtException::Current().message);
        }
    }
    return request.activity;
}
}  // namespace

bool ADPermissionsUtil::IsEuCountry(std::string_view countryCode) {
    // Makes the match ignore case: "de" becomes "DE" and is found, while "US" is not in the list
    // and gives false.
    const std::string upper = Host::TextUtil::ToUpperInvariant(countryCode);
    for (const char* country : kEuCountries)
        if (upper == country) return true;
    return false;
}

ADPermissionType ADPermissionsUtil::FlagsOf(std::string_view granted) {
    ADPermissionType flags = ADPermissionType::None;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = granted.find(',', start);
        // For "x,y" the first comma is at 1, so the piece is "x" and the next start is 2; no comma
        // follows, so the second piece is "y" and the loop ends. Pieces must match exactly, with
        // no trimming of spaces. Unknown names add nothing, repeated ones change nothing, and an
        // empty text gives None.
        const std::string_view piece =
            granted.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (piece == ADStorageStr)
            flags = flags | ADPermissionType::ADStorage;
        else if (piece == AnalyticsStorageStr)
            flags = flags | ADPermissionType::AnalyticsStorage;
        else if (piece == ADUserDataStr)
            flags = flags | ADPermissionType::ADUserData;
        else if (piece == ADPersonalizationStr)
            flags = flags | ADPermissionType::ADPersonalization;
        if (comma == std::string_view::npos) return flags;
        // After a trailing comma the start equals the length, which substr still accepts; the
        // piece is then empty and the loop ends.
        start = comma + 1;
    }
}

void ADPermissionsUtil::RequestPermission(const std::string& countryCode, Callback callback) {
    auto request = TheRun().Get();
    if (!request) {
        if (callback) callback(ADPermissionType::None);
        return;
    }
    Log("Start RequestADPermission");
    {
        std::lock_guard lock(request->mutex);
        // Replaces the callback of a request still waiting on its dialog, whose answer then goes
        // to the new one.
        request->callback = std::move(callback);
    }
    try {
        if (countryCode.empty()) {
            Log("RequestADPermission failed, countryCode is null or empty");
            request->Answer(ADPermissionType::None);
            return;
        }
        // Looked up before the country is tested, so a stored answer holds even if the country
        // code has changed since.
        const std::string stored = Host::Preferences::GetString(_adPermissionKey);
        if (!stored.empty()) {
            request->Answer(FlagsOf(stored));
            return;
        }
        if (IsEuCountry(countryCode)) {
            const std::string policy = SDKAuthParameterTool::GetValue(AuthParameterKey::EUPrivacyPolicy);
            if (policy.empty())
                LogError("ADPermissionsUtil RequestADPermission failed, EUPrivacyPolicy is null or empty");
            auto listener =
                std::make_shared<Platform::Android::JavaProxy>(Platform::Android::kVynAdPermissionsListener);
            // Weak, so a listener held on the Java side does not keep the request alive; an answer
            // that finds it gone is neither stored nor delivered.
            std::weak_ptr<Request> weak = request;
            listener->On("adPermissionsCallback", [weak](const std::vector<Platform::Android::Value>& args) {
                // A missing or non-text argument is treated as an empty answer.
                const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
                if (auto live = weak.lock()) OnDialogAnswer(live, text ? *text : std::string());
                return Platform::Android::Value{};
            });
            const JavaObject activity = Activity(*request);
            JavaObject manager(Platform::Android::kVynAdPermissionsClass);
            manager.CallStatic("show", activity, policy, Platform::Android::ProxyRef(listener));
            // No answer is given yet; it comes through the listener.
            return;
        }
        const std::string all =
            std::string(ADStorageStr) + "," + AnalyticsStorageStr + "," + ADUserDataStr + "," + ADPersonalizationStr;
        Store(all);
        request->Answer(FlagsOf(all));
    } catch (...) {
        // Stores nothing, so the next request goes through the steps again.
        request->Answer(ADPermissionType::None);
    }
}

}  // namespace Vyn::Utils
