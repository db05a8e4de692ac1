// Components and records the scene tests build from files and copy.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/assets/Template.h"
#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/object/Transform.h"
#include "host/reflect/SceneEvent.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/Recorder.h"

namespace SceneTest {

enum class Team { Red, Blue };
HOST_ENUM_NAMES(Team, Red, Blue);

// Defaulted equality compares both members, so whole lists of loot can be compared directly.
struct Loot {
    std::string item;
    int count = 0;
    bool operator==(const Loot&) const = default;
};

// Holds one field for about every kind of stored value: numbers, text, math types, an enum, lists,
// records, references to objects and components, and a template.
class Unit : public Host::Testing::Recorder {
public:
    float speed = 1.0f;
    int hp = 10;
    std::string title;
    Host::Vector3 home;
    Host::Quaternion facing;
    Host::Color tint = Host::Color::white();
    Team team = Team::Red;
    std::vector<int> path;
    std::vector<Loot> loot;
    Host::Ref<Host::GameObject> target;
    Host::Ref<Unit> buddy;
    Host::Ref<Host::Transform> firePoint;
    std::vector<Host::Ref<Host::GameObject>> allies;
    // Shared ownership: several units can hold the same template, and it lives as long as one of
    // them does.
    std::shared_ptr<Host::Template> drop;
    int afterLoads = 0;
    int beforeSaves = 0;
    // Gives tests a way to the private field, which is registered with Visibility::Private.
    int Secret() const { return secret_; }
    void SetSecret(int s) { secret_ = s; }

private:
    // Private hooks reached through the member pointers given at registration; the public counters
    // show how often each ran.
    void AfterLoad() { ++afterLoads; }
    void BeforeSave() { ++beforeSaves; }
    int secret_ = 0;
    HOST_REFLECTED;
};

class Manager : public Host::Testing::Recorder {
public:
    // Below zero, to come before components of default order.
    static constexpr int ExecutionOrder = -100;
    Host::Ref<Unit> player;
};

// What stored listeners call: each operation notes "<object>.<Operation>(<argument>)" in the call log.
class Switch : public Host::Behaviour {
public:
    void Ping() { Note("Ping()"); }
    void Count(int n) { Note("Count(" + std::to_string(n) + ")"); }
    // to_string writes six decimals and the cut keeps four characters: 1.5 gives "1.500000", noted
    // as "1.50", while 12.25 is noted as "12.2". Choose test values with this in mind.
    void Scale(float f) { Note("Scale(" + std::to_string(f).substr(0, 4) + ")"); }
    void Say(const std::string& s) { Note("Say(" + s + ")"); }
    void Flag(bool b) { Note(b ? "Flag(true)" : "Flag(false)"); }
    // Null is a valid argument: it clears `lastAim` and is noted as "none".
    void Aim(Host::GameObject* go) {
        lastAim = go;
        Note("Aim(" + (go ? go->name() : std::string("none")) + ")");
    }
    void Follow(Host::Ref<Host::Transform> t) { Note("Follow(" + (t ? t->gameObject()->name() : "none") + ")"); }
    void Pair(Switch* other) { Note("Pair(" + (other ? other->gameObject()->name() : std::string("none")) + ")"); }
    // Throws before anything is noted, so neither `calls` nor the log changes.
    void Fail() { throw std::runtime_error("the switch is stuck"); }
    int calls = 0;
    Host::Ref<Host::GameObject> lastAim;

private:
    // The one place that counts and logs, so `calls` matches the entries this component added.
    // Ping on an object named "door" gives "door.Ping()".
    void Note(const std::string& what) {
        ++calls;
        Host::Testing::Calls().push_back(gameObject()->name() + "." + what);
    }
};

// Events that files fill: one without a value and one that passes a float.
class Relay : public Host::Behaviour {
public:
    Host::SceneEvent<> onFire;
    Host::SceneEvent<float> onValue;
};

}  // namespace SceneTest
