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

}  // namespace

void StandIns::Configure(const std::function<void(StandInSettings&)>& edit) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    edit(state.settings);
}

StandInSettings StandIns::Settings() {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.settings;
}

StandInRecords StandIns::Records() {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.records;
}

void StandIns::Record(const std::function<void(StandInRecords&)>& add) {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    add(state.records);
}

JavaObject StandIns::CurrentActivity() {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.activity;
}

void StandIns::Reset() {
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.settings = {};
    state.records = {};
    state.activity = JavaObject::Make(kPlayerActivityClass);
}

}  // namespace Platform::Android
