#include "host/testing/HostFixture.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "host/audio/AudioRecorder.h"
#include "host/base/RunCarry.h"
#include "host/testing/Recorder.h"

namespace Host::Testing {

void HostFixture::SetUp() {
    tempDir_.emplace("brask-test");
    Calls().clear();
    StartHost();
}

EngineOptions HostFixture::Options() const {
    EngineOptions o;
    o.persistentFolder = TempDir() + "/persistent";
    o.cacheFolder = TempDir() + "/cache";
    o.virtualClock = true;
    o.threadPoolWorkers = 2;
    const char* show = std::getenv("BRASK_TEST_LOG");
    o.console = show && *show && *show != '0';
    return o;
}

void HostFixture::StartHost() {
    logs_.Attach();  // before the engine, so that start-up lines are captured too
    engine_ = std::make_unique<Engine>(Options());
    AudioRecorder::SetRecording(true);  // what played is there for the test to read
}

void HostFixture::RestartHost() {
    // The app restarting on the same device: what the test set of the host's settings carries over.
    Run::CarryIntoNext();
    engine_.reset();
    StartHost();
}

bool HostFixture::StepUntil(const std::function<bool()>& done, float delta, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step(1, delta);
        std::this_thread::yield();
    }
    return true;
}

GameObject* HostFixture::CreateChild(const std::string& name, GameObject* parent) {
    GameObject* g = Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

void HostFixture::TearDown() {
    engine_.reset();
    Calls().clear();  // what the host's shutdown recorded belongs to no test
    logs_.Detach();
    tempDir_.reset();
}

}  // namespace Host::Testing
