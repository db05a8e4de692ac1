#include "host/assets/FrameQueue.h"

#include <stdexcept>
#include <vector>

#include "host/base/Log.h"
#include "host/loop/Engine.h"

namespace Host {

namespace {
struct State {
    Engine* owner = nullptr;
    std::vector<std::function<bool()>> steps;
    std::vector<std::function<void()>> atShutdown;
};
State& S() {
    static State s;
    return s;
}

void RunSteps() {
    auto steps = std::move(S().steps);
    S().steps.clear();
    std::vector<std::function<bool()>> later;
    for (auto& step : steps) {
        bool done = true;
        try {
            done = step();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        if (!done) later.push_back(std::move(step));
    }
    // Steps posted while these ran start next frame, after the ones still waiting.
    for (auto& s : S().steps) later.push_back(std::move(s));
    S().steps = std::move(later);
}

State& Attach() {
    Engine* engine = Engine::Current();
    if (!engine || engine->IsShutDown()) throw std::logic_error("no host is running");
    State& s = S();
    if (s.owner == engine) return s;
    s = State{};
    s.owner = engine;
    engine->loop().AddHook(LoopPhase::Update, HookOrder::Routines - 10, RunSteps);
    engine->app().quitting.Add([] {
        auto fns = std::move(S().atShutdown);
        S() = State{};
        for (auto& fn : fns) fn();
    });
    return s;
}
}  // namespace

void FrameQueue::Post(std::function<bool()> step) {
    Attach().steps.push_back(std::move(step));
}

void FrameQueue::AtShutdown(std::function<void()> fn) {
    Attach().atShutdown.push_back(std::move(fn));
}

}  // namespace Host
