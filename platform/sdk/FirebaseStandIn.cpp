// The app-platform SDK's stand-in: one record of scripts and calls behind a lock, as the real SDK
// is called from the main thread and completes on threads of its own.
#include <mutex>
#include <utility>

#include "platform/sdk/Firebase.h"
#include "platform/sdk/SdkThread.h"

namespace Platform::Firebase {

namespace {
// Plays the app-platform SDK by keeping scripts and call records in one global state, with each
// access under its mutex. Analytics and crash calls just append a record. Dependency checks and
// instance-id requests finish through SdkThread::Post, and their callbacks run with the mutex
// released, so they may call back into these classes. A check passes through Complete, either at
// once or when HoldChecks(false) lets the held ones go, and the first that finds the dependencies
// available makes the default app visible.
struct State {
    std::mutex mutex;
    DependencyStatus status = DependencyStatus::Available;
    bool hold = false;
    // Callbacks of checks started while `hold` is set, in starting order.
    std::vector<FirebaseApp::CheckDone> held;
    int checks = 0;
    // Once true it stays so until Reset, even if later checks report another status.
    bool appMade = false;
    std::optional<std::string> instanceId;
    std::string instanceIdError;
    std::vector<FirebaseStandIn::Event> events;
    std::vector<std::map<ConsentType, ConsentStatus>> consents;
    std::vector<FirebaseStandIn::CrashCall> crash;
};
State g_state;
FirebaseApp g_app;

// Posts one task per check. The status is read when the task runs, not when the check started: a
// check held under Available and released after SetDependencyStatus(UnavailableUpdating) reports
// UnavailableUpdating.
void Complete(std::vector<FirebaseApp::CheckDone> checks) {
    for (auto& done : checks)
        Sdk::SdkThread::Post([done = std::move(done)] {
            DependencyStatus status;
            {
                std::lock_guard lock(g_state.mutex);
                status = g_state.status;
                // Set before `done` runs, so a callback told Available can already use
                // DefaultInstance().
                if (status == DependencyStatus::Available) g_state.appMade = true;
            }
            // Outside the lock, because the mutex is not recursive and a callback that calls
            // DefaultInstance() would lock it again.
            if (done) done(status);
        });
}

void RecordEvent(FirebaseStandIn::Event event) {
    std::lock_guard lock(g_state.mutex);
    g_state.events.push_back(std::move(event));
}

void RecordCrash(std::string call, std::string first, std::string second = {}) {
    std::lock_guard lock(g_state.mutex);
    g_state.crash.push_back({std::move(call), std::move(first), std::move(second)});
}
}  // namespace

void FirebaseApp::CheckAndFixDependenciesAsync(CheckDone done) {
    // Gets the one callback, or stays empty when the check is held; Complete then posts nothing.
    std::vector<CheckDone> now;
    {
        std::lock_guard lock(g_state.mutex);
        ++g_state.checks;
        if (g_state.hold)
            g_state.held.push_back(std::move(done));
        else
            now.push_back(std::move(done));
    }
    Complete(std::move(now));
}

FirebaseApp* FirebaseApp::DefaultInstance() {
    std::lock_guard lock(g_state.mutex);
    return g_state.appMade ? &g_app : nullptr;
}

void Analytics::LogEvent(const std::string& name) {
    RecordEvent({name, {}});
}

void Analytics::LogEvent(const std::string& name, const std::string& parameterName, double parameterValue) {
    // The number becomes a one-element parameter list, so this overload leaves the same record as
    // the list form with one double.
    RecordEvent({name, {{parameterName, parameterValue}}});
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    RecordEvent({name, parameters});
}

void Analytics::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    std::lock_guard lock(g_state.mutex);
    // Each call is kept as a map of its own and not merged with earlier ones, so tests see the
    // order of consent changes.
    g_state.consents.push_back(consent);
}

// Copies the scripted id and error at the time of the request, so a later SetInstanceId does not
// change an answer under way.
void Analytics::GetAnalyticsInstanceIdAsync(IdDone done) {
    std::optional<std::string> id;
    std::string error;
    {
        std::lock_guard lock(g_state.mutex);
        id = g_state.instanceId;
        error = g_state.instanceIdError;
    }
    // With neither id nor error scripted, as after Reset, the callback is dropped uncalled.
    if (!id && error.empty()) return;
    Sdk::SdkThread::Post([done = std::move(done), id = std::move(id), error = std::move(error)] {
        if (!done) return;
        // An error wins over an id: with both set, `done` gets no id and the error text.
        if (!error.empty())
            done(std::nullopt, error);
        else
            done(id, {});
    });
}

void Crashlytics::Log(const std::string& message) {
    RecordCrash("Log", message);
}

void Crashlytics::LogException(const std::string& typeName, const std::string& message) {
    RecordCrash("LogException", typeName, message);
}

void Crashlytics::SetCustomKey(const std::string& key, const std::string& value) {
    RecordCrash("SetCustomKey", key, value);
}

void Crashlytics::SetUserId(const std::string& id) {
    RecordCrash("SetUserId", id);
}

void FirebaseStandIn::Reset() {
    // Comes before the lock, since posted checks take the same mutex to finish.
    Sdk::SdkThread::Stop();
    std::lock_guard lock(g_state.mutex);
    // The mutex makes State impossible to assign as a whole, so a field added to it must be reset
    // here by hand.
    g_state.status = DependencyStatus::Available;
    g_state.hold = false;
    g_state.held.clear();
    g_state.checks = 0;
    g_state.appMade = false;
    g_state.instanceId.reset();
    g_state.instanceIdError.clear();
    g_state.events.clear();
    g_state.consents.clear();
    g_state.crash.clear();
}

void FirebaseStandIn::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(g_state.mutex);
    g_state.status = status;
}

void FirebaseStandIn::HoldChecks(bool hold) {
    std::vector<FirebaseApp::CheckDone> release;
    {
        std::lock_guard lock(g_state.mutex);
        g_state.hold = hold;
        // Taken out under the lock, so a check starting meanwhile is either in this batch or
        // completes by itself. Holding again releases nothing.
        if (!hold) release = std::exchange(g_state.held, {});
    }
    Complete(std::move(release));
}

int FirebaseStandIn::ChecksStarted() {
    std::lock_guard lock(g_state.mutex);
    return g_state.checks;
}

void FirebaseStandIn::SetInstanceId(std::optional<std::string> id, std::string error) {
    std::lock_guard lock(g_state.mutex);
    g_state.instanceId = std::move(id);
    g_state.instanceIdError = std::move(error);
}

std::vector<FirebaseStandIn::Event> FirebaseStandIn::Events() {
    std::lock_guard lock(g_state.mutex);
    return g_state.events;
}

std::vector<std::map<ConsentType, ConsentStatus>> FirebaseStandIn::Consents() {
    std::lock_guard lock(g_state.mutex);
    return g_state.consents;
}

std::vector<FirebaseStandIn::CrashCall> FirebaseStandIn::CrashlyticsCalls() {
    std::lock_guard lock(g_state.mutex);
    return g_state.crash;
}

}  // namespace Platform::Firebase
