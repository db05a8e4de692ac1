// Host::Testing::Recorder: a behaviour that records its lifecycle calls as "<object>.<Method>" in
// the running test's call log, for lifecycle and scene tests. HostFixture empties the log before
// each test and once the test's host is gone, so what a teardown records never reaches the next test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/object/GameObject.h"

namespace Host::Testing {

// The call log of the running test.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public Host::Behaviour {
public:
    std::function<void()> onUpdate;

protected:
    void Note(const char* what) { Calls().push_back(gameObject()->name() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

}  // namespace Host::Testing
