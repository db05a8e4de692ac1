// Components and records the scene tests build from files and copy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/assets/Template.h"
#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/Recorder.h"

namespace SceneTest {

enum class Team { Red, Blue };
HOST_ENUM_NAMES(Team, Red, Blue);

struct Loot {
    std::string item;
    int count = 0;
    bool operator==(const Loot&) const = default;
};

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
    std::shared_ptr<Host::Template> drop;
    int afterLoads = 0;
    int beforeSaves = 0;
    int Secret() const { return secret_; }
    void SetSecret(int s) { secret_ = s; }

private:
    void AfterLoad() { ++afterLoads; }
    void BeforeSave() { ++beforeSaves; }
    int secret_ = 0;
    HOST_REFLECTED;
};

class Manager : public Host::Testing::Recorder {
public:
    static constexpr int ExecutionOrder = -100;
    Host::Ref<Unit> player;
};

}  // namespace SceneTest
