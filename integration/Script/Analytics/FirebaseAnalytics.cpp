/*
 * Starts Firebase after a dependency check and passes consent, events and purchases to its
 * analytics. Init asks FirebaseGlobal for the check, the result is moved to the main thread, and
 * OnChecked stores the app pointer. That pointer is the gate: while it is null, events are dropped
 * with a debug line and consent is only remembered. The instance id request polls once per frame
 * for an answer that the SDK delivers from its own thread.
 */
#include "integration/Script/Analytics/FirebaseAnalytics.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "common/Runtime/SDK/SDKManager.h"
#include "host/base/Log.h"
#include "host/device/PlatformKind.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/routine/TaskWaits.h"
#include "host/storage/Preferences.h"
#include "integration/Script/Analytics/FirebaseGlobal.h"

namespace Qor {

namespace {

using Platform::Firebase::ConsentStatus;
using Platform::Firebase::ConsentType;
using Platform::Firebase::DependencyStatus;
using Vyn::Utils::ADPermissionType;

struct State {
    explicit State(Host::EngineContext&) {}
    // Null means not ready. Only OnChecked writes it.
    Platform::Firebase::FirebaseApp* app = nullptr;
    bool debugMode = true;
    // Empty until SetConsent is called, which differs from flags of 0: those are a real answer
    // that denies all four consent types.
    std::optional<ADPermissionType> permissions;
};
Host::EngineLocal<State> g_state;

// In seconds, measured against summed frame times and not against a clock.
constexpr float kInstanceIdTimeout = 2.0f;

bool Ready() {
    State* state = g_state.Get();
    if (state && state->app) return true;
    FirebaseAnalytics::Log("Firebase Engrel SDK is not safe to use here...");
    return false;
}

// True when the two values share a bit: flags 5 hold the bits 1 and 4, so testing 4 gives true and
// testing 2 gives false.
bool Has(ADPermissionType flags, ADPermissionType flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

void SetConsentInternal(ADPermissionType permissions) {
    // Once per installation for one answer, but a changed answer (a consent withdrawn or widened)
    // must reach the SDK, or it would go on with the first answer for ever.
    const int flags = static_cast<int>(permissions);
    // All three conditions are needed. The first key alone tells that some consent was handed over
    // but not which, so in that case it is handed over again and recorded.
    if (Host::Preferences::HasKey(FirebaseAnalytics::AdsPermissionsFlagKey) &&
        Host::Preferences::HasKey(FirebaseAnalytics::AdsPermissionsGivenKey) &&
        Host::Preferences::GetInt(FirebaseAnalytics::AdsPermissionsGivenKey) == flags)
        return;
    // Every type gets an explicit status. Flags 5 grant ad storage and ad user data and deny
    // analytics storage and personalization.
    auto status = [&](ADPermissionType flag) { return Has(permissions, flag) ? ConsentStatus::Granted : ConsentStatus::Denied; };
    Platform::Firebase::Analytics::SetConsent({
        {ConsentType::AdStorage, status(ADPermissionType::ADStorage)},
        {ConsentType::AnalyticsStorage, status(ADPermissionType::AnalyticsStorage)},
        {ConsentType::AdUserData, status(ADPermissionType::ADUserData)},
        {ConsentType::AdPersonalization, status(ADPermissionType::ADPersonalization)},
    });
    // Written only after the SDK call, so a run that ends in between repeats the handover next
    // time instead of skipping it.
    Host::Preferences::SetInt(FirebaseAnalytics::AdsPermissionsFlagKey, 1);
    Host::Preferences::SetInt(FirebaseAnalytics::AdsPermissionsGivenKey, flags);
    Host::Preferences::Save();
}

// The main-thread half of the start: the check's status arrives here through the registry's queue.
void OnChecked(DependencyStatus status) {
    State* state = g_state.Get();
    if (!state) return;
    if (status == DependencyStatus::Available) {
        state->app = Platform::Firebase::FirebaseApp::DefaultInstance();
        Host::Log::Info("Firebase Engrel SDK is safe to use here...");
        // Applies a consent that came before the check finished; SetConsent could only keep it, as
        // the app was still null.
        if (state->permissions) SetConsentInternal(*state->permissions);
    } else {
        D::Error("Could not resolve all Firebase dependencies: {0}", status);
        // With a null app a later Init passes its first test and can run the check again.
        state->app = nullptr;
    }
}

// The instance id's answer, shared with the SDK's worker thread.
struct IdAnswer {
    // Guards the three fields below, which the SDK's callback writes and the waiting coroutine
    // reads.
    std::mutex mutex;
    // Tells "no answer yet" apart from an answer without an id, which counts as a failure.
    bool done = false;
    std::optional<std::string> id;
    std::string error;
};

}  // namespace

Platform::Firebase::FirebaseApp* FirebaseAnalytics::FirebaseApp() {
    State* state = g_state.Get();
    return state ? state->app : nullptr;
}

bool FirebaseAnalytics::DebugModeFirebase() {
    State* state = g_state.Get();
    return state ? state->debugMode : true;
}

void FirebaseAnalytics::Init(bool debugMode) {
    State* state = g_state.Get();
    if (!state) return;
    // Set before the test for a started app, so a repeated Init still changes the debug mode even
    // though it reports an error.
    state->debugMode = debugMode;
    if (state->app) {
        Host::Log::Error("Firebase has been initialized");
        return;
    }
    if (Host::Platform::IsEditor()) return;
    FirebaseGlobal::CheckDependenciesAsync([](DependencyStatus status) {
        // The check ends on a worker thread, while OnChecked uses the engine's state and the
        // preferences, so the status is queued for the main thread. The cast must name exactly the
        // type passed in, or it throws.
        SDKManager::RunOnMainThread(
            SDKAction([](const Host::Any& data) { OnChecked(std::any_cast<DependencyStatus>(data)); }, status));
    });
}

void FirebaseAnalytics::SetConsent(ADPermissionType permissions) {
    State* state = g_state.Get();
    if (!state) return;
    state->permissions = permissions;
    if (state->app) SetConsentInternal(permissions);
}

Host::Task<std::string> FirebaseAnalytics::GetFirebaseInstanceID(Host::CancellationToken cancellation) {
    // The two early returns give a plain empty string, without the consent suffix.
    if (Host::Platform::IsEditor()) co_return std::string();
    State* state = g_state.Get();
    if (!state || !state->app) {
        D::Error("Failed to get firebase instance id, firebase has not been initialized yet.");
        co_return std::string();
    }
    Log("Begin fetch firebase instance id.");
    // Owned jointly by the coroutine and the callback: after a timeout or a cancellation the
    // callback may still arrive, and it then writes into memory that is still alive.
    auto answer = std::make_shared<IdAnswer>();
    Platform::Firebase::Analytics::GetAnalyticsInstanceIdAsync(
        [answer](std::optional<std::string> id, std::string error) {
            std::lock_guard lock(answer->mutex);
            answer->done = true;
            answer->id = std::move(id);
            answer->error = std::move(error);
        });
    std::string result;
    std::string failure;
    float elapsed = 0.0f;
    // Each pass looks for the answer first, then for cancellation, then for the time limit, so an
    // answer that arrives during the last frame is still used. With frames of 0.5 s the sum
    // reaches 2.0 after four waits and the fifth pass gives up.
    for (;;) {
        {
            std::lock_guard lock(answer->mutex);
            if (answer->done) {
                if (answer->id)
                    result = *answer->id;
                else
                    failure = answer->error;
                break;
            }
        }
        if (cancellation.IsCancellationRequested()) {
            failure = "The instance id request was canceled.";
            break;
        }
        if (elapsed >= kInstanceIdTimeout) {
            failure = "The instance id request timed out.";
            break;
        }
        bool ended = false;
        // A cancelled wait throws. It is turned into a failure text here, so the caller gets a
        // normal return value and not an exception.
        try {
            co_await Host::NextFrame();
        } catch (const Host::OperationCanceled&) {
            ended = true;
        }
        if (ended) {
            failure = "The instance id request was canceled.";
            break;
        }
        // Added after the wait, so the frame that was just waited for is counted.
        elapsed += Host::Time::DeltaTime();
    }
    if (!failure.empty()) D::Error("Failed to get firebase instance ID: " + failure);
    Log("Firebase instance id fetched: " + result + ".");
    // Fetched again because frames may have passed since the first lookup. The suffix is added
    // after a failure too: flags 5 turn "abc" into "abc##1##0##1##0" and an empty id into
    // "##1##0##1##0".
    State* now = g_state.Get();
    if (now && now->permissions) result += "##" + FormatPermissionsBIText(*now->permissions);
    co_return result;
}

void FirebaseAnalytics::TraceEvent(const std::string& name) {
    if (Ready()) Platform::Firebase::Analytics::LogEvent(name);
}

void FirebaseAnalytics::TraceEvent(const std::string& name, const std::string& parameterName, double parameterValue) {
    if (Ready()) Platform::Firebase::Analytics::LogEvent(name, parameterName, parameterValue);
}

void FirebaseAnalytics::TracePurchase(const std::string& eventName, const std::string& currency, float price,
                                      int count) {
    if (!Ready()) return;
    const std::vector<Platform::Firebase::Parameter> parameters = {
        {"currency", currency}, {"value", static_cast<double>(price)}, {"price", static_cast<double>(price)}};
    // Each event carries the same price, not a total: a count of 3 at 1.99 sends three events of
    // 1.99. A count of 0 or below sends nothing.
    for (int i = 0; i < count; ++i) Platform::Firebase::Analytics::LogEvent(eventName, parameters);
}

void FirebaseAnalytics::TraceEvent(const std::string& name, const IPurchaseInfo& info) {
    if (!Ready()) return;
    // Stays empty on platforms other than Android and iPhone; the parameter is sent all the same.
    std::string affiliation;
    if (Host::Platform::Kind() == Host::PlatformKind::Android)
        affiliation = "gplay";
    else if (Host::Platform::Kind() == Host::PlatformKind::IPhone)
        affiliation = "appstore";
    Platform::Firebase::Analytics::LogEvent(
        name, {{"affiliation", affiliation}, {"currency", info.Currency()}, {"value", static_cast<double>(info.Price())}});
}

void FirebaseAnalytics::Log(const std::string& msg) {
    if (!DebugModeFirebase()) return;
    if (D* d = D::I()) DExtensions::Log(*d, msg, "Log");
}

// The fields carry no names, so their order alone tells them apart. Flags 10, the bits 2 and 8,
// give "0##1##0##1".
std::string FirebaseAnalytics::FormatPermissionsBIText(ADPermissionType permissions) {
    return std::to_string(AdPermissionToInt(permissions, ADPermissionType::ADStorage)) + "##" +
           std::to_string(AdPermissionToInt(permissions, ADPermissionType::AnalyticsStorage)) + "##" +
           std::to_string(AdPermissionToInt(permissions, ADPermissionType::ADUserData)) + "##" +
           std::to_string(AdPermissionToInt(permissions, ADPermissionType::ADPersonalization));
}

int FirebaseAnalytics::AdPermissionToInt(ADPermissionType flags, ADPermissionType flag) {
    return Has(flags, flag) ? 1 : 0;
}

void FirebaseAnalytics::InitiateOnDeviceConversionMeasurementWithEmailAddress(const std::string& /*emailAddress*/) {}

}  // namespace Qor
