// Qor::UI::PolygonResponseMgr: the registry of enabled polygon colliders, finding the one under a
// ground position (the first registered wins), and three point-in-polygon tests. One per running
// host. Main thread.
#pragma once

#include <span>
#include <vector>

#include "host/base/Vector2.h"
#include "host/object/Object.h"

namespace Host {
class EngineContext;
}

namespace Qor::UI {

class PolygonResponseCollider;

class PolygonResponseMgr {
public:
    // The running host's registry, made on first use; null while no host runs or it shuts down.
    static PolygonResponseMgr* GetInstance();
    explicit PolygonResponseMgr(Host::EngineContext&) {}

    // Appends the collider unless it is listed already.
    void RegisterResponseCollider(PolygonResponseCollider* collider);
    void UnregisterResponseCollider(PolygonResponseCollider* collider);
    // The first registered collider whose bounding circle holds the position and whose polygon
    // holds it too; null when none.
    PolygonResponseCollider* GetResponseCollider(Host::Vector2 worldPos);

    // Crossing tests; false for an empty polygon. The registry uses the third.
    static bool PosInPolygon(Host::Vector2 checkPoint, std::span<const Host::Vector2> polygonPoints);
    static bool PosInPolygon2(Host::Vector2 checkPoint, std::span<const Host::Vector2> polygonPoints);
    static bool PosInPolygon3(Host::Vector2 checkPoint, std::span<const Host::Vector2> polygonPoints);

private:
    // Handles: a collider destroyed without being disabled reads as none and is skipped.
    std::vector<Host::Ref<PolygonResponseCollider>> mPolygonResponseCollider;
};

}  // namespace Qor::UI
