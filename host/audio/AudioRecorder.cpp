#include "host/audio/AudioRecorder.h"

#include "host/loop/Engine.h"

namespace Host {

namespace {
struct State {
    Engine* owner = nullptr;
    std::vector<AudioRecord> records;
};
State& S() {
    static State s;
    return s;
}
// The records of the running host (none once it quits).
State& Current() {
    State& s = S();
    Engine* engine = Engine::Current();
    if (s.owner != engine) {
        s = State{};
        s.owner = engine;
        if (engine) engine->app().quitting.Add([] { S() = State{}; });
    }
    return s;
}
}  // namespace

const std::vector<AudioRecord>& AudioRecorder::Records() {
    return Current().records;
}
void AudioRecorder::Clear() {
    Current().records.clear();
}
void AudioRecorder::Add(AudioRecord record) {
    if (Engine* e = Engine::Current(); !e || e->IsShutDown()) return;
    Current().records.push_back(std::move(record));
}

}  // namespace Host
