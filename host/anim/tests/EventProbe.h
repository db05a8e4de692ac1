// A component for animation tests: its registered methods record each call with the frame and
// the argument it got.
#pragma once

#include <string>
#include <vector>

#include "host/loop/Time.h"
#include "host/object/Component.h"
#include "host/object/World.h"
#include "host/reflect/TypeRegistration.h"

namespace AnimTest {

struct Call {
    std::string method;
    int frame;
    std::string argument;  // the argument as text, "" for none
};

class EventProbe : public Host::Behaviour {
public:
    std::vector<Call> calls;

    void ShootBegin() { Record("ShootBegin", ""); }
    void ShootEnd() { Record("ShootEnd", ""); }
    void OpenToolCollider(int index) { Record("OpenToolCollider", std::to_string(index)); }
    void PlayFootstepSound() { Record("PlayFootstepSound", ""); }
    void OpenDialog(int id) { Record("OpenDialog", std::to_string(id)); }
    void Say(const std::string& line) { Record("Say", line); }
    void Scale(float f) { Record("Scale", std::to_string(f)); }
    // Takes the object away at once, in the middle of the events of its frame.
    void Vanish() {
        ++vanished;
        gameObject()->world().DestroyImmediate(gameObject());
    }
    static inline int vanished = 0;

    // The calls of one method, by frame.
    std::vector<int> Frames(const std::string& method) const {
        std::vector<int> out;
        for (const auto& c : calls)
            if (c.method == method) out.push_back(c.frame);
        return out;
    }

private:
    void Record(std::string method, std::string arg) {
        calls.push_back({std::move(method), Host::Time::FrameCount(), std::move(arg)});
    }
    HOST_REFLECTED;
};

inline const Host::TypeRegistration EventProbe::reflection_ =
    Host::RegisterType<EventProbe>("AnimTest.EventProbe")
        .Base<Host::Behaviour>()
        .Method("ShootBegin", &EventProbe::ShootBegin)
        .Method("ShootEnd", &EventProbe::ShootEnd)
        .Method("OpenToolCollider", &EventProbe::OpenToolCollider)
        .Method("PlayFootstepSound", &EventProbe::PlayFootstepSound)
        .Method("OpenDialog", &EventProbe::OpenDialog)
        .Method("Say", &EventProbe::Say)
        .Method("Scale", &EventProbe::Scale)
        .Method("Vanish", &EventProbe::Vanish);

}  // namespace AnimTest
