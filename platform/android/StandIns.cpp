/*
 * Keeps one process-wide set of settings, records and activity object, and runs every access to it
 * under a single lock. Settings and records are handed out as copies, so a snapshot does not
 * follow later changes. Reset replaces all three in one locked step.
 */
#include "platform/android/StandIns.h"

#include <mutex>

namespace Platform::Android {

namespace {

struct State {
    std::mutex mutex;
    StandInSettings settings;
    StandInRecords records;
    JavaObject activity = JavaObject::Make(kPlayerActivityClass);
};

State& TheState() {
    static State state;
    return state;
}

// Runs `use` on the state under its lock.
template <typename F>
auto Locked(F&& use) {
    auto& state = TheState();
    // The mutex is not recursive: a callback given to Configure or Record must not call StandIns
    // again.
    std::lock_guard lock(state.mutex);
    return use(state);
}

}  // namespace

void StandIns::Configure(const std::function<void(StandInSettings&)>& edit) {
    Locked([&](State& s) { edit(s.settings); });
}

StandInSettings StandIns::Settings() {
    return Locked([](State& s) { return s.settings; });
}

StandInRecords StandIns::Records() {
    return Locked([](State& s) { return s.records; });
}

void StandIns::Record(const std::function<void(StandInRecords&)>& add) {
    Locked([&](State& s) { add(s.records); });
}

JavaObject StandIns::CurrentActivity() {
    return Locked([](State& s) { return s.activity; });
}

void StandIns::Reset() {
    Locked([](State& s) {
        s.settings = {};
        s.records = {};
        s.activity = JavaObject::Make(kPlayerActivityClass);
    });
}

}  // namespace Platform::Android
