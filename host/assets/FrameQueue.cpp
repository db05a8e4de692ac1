#include "host/assets/FrameQueue.h"

#include <stdexcept>
#include <vector>

#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"

namespace Host {

namespace {
void RunSteps();

struct Steps {
    explicit Steps(EngineContext& engine) {
        engine.loop().AddHook(LoopPhase::Update, HookOrder::Routines - 10, RunSteps);
    }
    ~Steps() {
        steps.clear();
        for (auto& fn : atShutdown) fn();
    }
    std::vector<std::function<bool()>> steps;
    std::vector<std::function<void()>> atShutdown;
};

EngineLocal<Steps> g_steps;

void RunSteps() {
    Steps* s = g_steps.Peek();
    if (!s) return;
    auto due = std::move(s->steps);
    s->steps.clear();
    std::vector<std::function<bool()>> later;
    for (auto& step : due) {
        bool done = true;
        try {
            done = step();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        if (!done) later.push_back(std::move(step));
    }
    // A step may have shut the host down, and its steps with it.
    s = g_steps.Peek();
    if (!s) return;
    // Steps posted while these ran start next frame, after the ones still waiting.
    for (auto& posted : s->steps) later.push_back(std::move(posted));
    s->steps = std::move(later);
}

Steps& Attach() {
    Steps* s = g_steps.Get();
    if (!s) throw std::logic_error("no host is running");
    return *s;
}
}  // namespace

void FrameQueue::Post(std::function<bool()> step) {
    Attach().steps.push_back(std::move(step));
}

void FrameQueue::AtShutdown(std::function<void()> fn) {
    Attach().atShutdown.push_back(std::move(fn));
}

}  // namespace Host
