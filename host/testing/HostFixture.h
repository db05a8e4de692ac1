// Host::Testing::HostFixture: the base of every test that needs a running host: a fresh Engine on
// a virtual clock with its own temporary persistent and cache folders, a log capture, and a
// complete teardown so that nothing leaks from one test to the next (the recorders' call log is
// emptied too; what a test sets of the host's settings goes with its host). Set BRASK_TEST_LOG=1
// to see the engine log on the console.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/engine/Engine.h"
#include "host/testing/LogCapture.h"
#include "host/testing/TempFolder.h"

namespace Host::Testing {

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options for the engine the fixture starts (override to change them).
    virtual EngineOptions Options() const;

public:
    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    LogCapture& logs() { return logs_; }
    const std::string& TempDir() const { return tempDir_->path(); }

    void Step(int frames = 1) { engine_->Step(frames); }
    void Step(int frames, float delta) { engine_->Step(frames, delta); }
    void StepSeconds(float seconds) { engine_->StepSeconds(seconds); }
    // Steps frames of `delta` seconds (none: no time passes) until `done` answers true, for work
    // that ends on other threads (the pool, the network); false once `bound` of real time has passed.
    bool StepUntil(const std::function<bool()>& done, float delta = 0.0f,
                   std::chrono::milliseconds bound = std::chrono::seconds(30));

    // Shuts the host down (as a quit would) and starts a new one on the same folders.
    void RestartHost();

    // A new active root object in the active scene.
    GameObject* Create(const std::string& name = "Object") { return world().CreateGameObject(name); }
    // A new active object under `parent`, keeping its local placement.
    GameObject* CreateChild(const std::string& name, GameObject* parent);

private:
    void StartHost();
    std::optional<TempFolder> tempDir_;
    std::unique_ptr<Engine> engine_;
    LogCapture logs_;
};

}  // namespace Host::Testing
