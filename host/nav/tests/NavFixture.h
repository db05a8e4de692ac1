// A host with a flat 20 m x 20 m floor (top at y = 0, centred on the origin) to walk on.
#pragma once

#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/testing/ContentFixture.h"

namespace NavTest {

// The walkable floor ends an agent radius (0.5 m, in whole 0.2 m cells) and a boundary cell in from
// the floor's side: 9.2 m to 9.4 m from the centre, by where the cells fall.
inline constexpr float kFloorEdge = 9.3f;

class NavFixture : public Host::Testing::ContentFixture {
public:
    Host::NavMeshGeometry* Floor(float half = 10.0f) {
        auto* g = Create("Floor")->AddComponent<Host::NavMeshGeometry>();
        g->AddBox({0, -0.5f, 0}, {half * 2, 1, half * 2});
        return g;
    }
    // A box obstacle standing on the floor.
    Host::NavMeshObstacle* Wall(Host::Vector3 at, Host::Vector3 size) {
        auto* go = Create("Wall");
        go->transform()->SetPosition(at);
        auto* o = go->AddComponent<Host::NavMeshObstacle>();
        o->SetShape(Host::NavMeshObstacleShape::Box);
        o->SetCenter({0, size.y * 0.5f, 0});
        o->SetSize(size);
        return o;
    }
    Host::NavMeshAgent* Agent(Host::Vector3 at, const std::string& name = "Agent") {
        auto* go = Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<Host::NavMeshAgent>();
    }
};

}  // namespace NavTest
