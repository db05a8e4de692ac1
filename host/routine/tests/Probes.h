// Test probes shared by the routine and task tests: a live-instance counter (to see that an
// abandoned routine or task let go of its locals) and an operation done from a given frame on.
#pragma once

#include <functional>

#include "host/loop/Time.h"
#include "host/routine/AsyncOperation.h"
#include "host/testing/HostFixture.h"

namespace HostTest {

struct Held {
    explicit Held(int& live) : live_(live) { ++live_; }
    ~Held() { --live_; }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    int& live_;
};

struct OpDoneAt : Host::AsyncOperation {
    explicit OpDoneAt(int f) : frame(f) {}
    bool IsDone() const override { return Host::Time::FrameCount() >= frame; }
    int frame;
};

// On a fresh host at `timeScale`: one frame of `delta`, then `start`, then 40 more such frames.
inline void RunAfterFirstFrame(Host::Testing::HostFixture& t, float timeScale, float delta,
                               const std::function<void()>& start) {
    t.RestartHost();
    Host::Time::SetTimeScale(timeScale);
    t.Step(1, delta);
    start();
    t.Step(40, delta);
}

}  // namespace HostTest
