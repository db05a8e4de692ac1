// Host::Solver: the rigid-body dynamics under PhysicsWorld. Each fixed step it takes the placed
// solid colliders, the bodies and the joints of the host, moves the bodies by the solver (forces,
// gravity, contacts with friction and bounce, joint limits, sleeping), holds kinematic bodies' moves
// at the scenery in their way, and writes their poses and velocities back. Bad input (non-finite poses or velocities, a
// mass it cannot take) is warned about once per body and never reaches the solver. The solver library's types stay in
// the source. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/base/Vector3.h"
#include "host/object/Object.h"
#include "host/physics/WorldShape.h"

namespace Host {

class CharacterJoint;
class Collider;
class MeshCollider;
class Rigidbody;

class Solver {
public:
    // A collider that takes part in this step, where its transform places it (an empty shape for a
    // mesh), and the body that moves it (null for scenery).
    struct Part {
        Collider* collider;
        const WorldShape* shape;
        Rigidbody* body;
    };
    // Layer masks: bit b of masks[a] set when layers a and b interact.
    using LayerMasks = std::array<std::uint32_t, 32>;

    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Before the colliders are placed for a step: a body whose pose is not finite is put back where
    // the last step left it and stopped.
    void Guard(const std::vector<Ref<Rigidbody>>& bodies);
    // One step of `dt` seconds. `bodies` and `joints` in creation order; those gone or inactive
    // leave the solver.
    void Step(float dt, Vector3 gravity, const LayerMasks& masks, const std::vector<Part>& parts,
              const std::vector<Ref<Rigidbody>>& bodies, const std::vector<Ref<CharacterJoint>>& joints);

    // Two solid colliders the solver holds in contact after the last step (at least one on a
    // dynamic body), each pair once.
    struct Touch {
        Collider* a;
        Collider* b;
        // Their bodies; null for scenery.
        Rigidbody* bodyA;
        Rigidbody* bodyB;
        // The deepest point found, the normal from b towards a, and how far apart they are there.
        Vector3 point, normal;
        float separation;
    };
    const std::vector<Touch>& Touches() const;

    // A mesh's triangles as the solver tests them; built once per mesh and shared.
    struct MeshData;
    static std::shared_ptr<const MeshData> BuildMesh(const std::vector<Vector3>& vertices,
                                                     const std::vector<int>& triangles);

    // The queries' tests of a mesh collider where its transform places it now.
    static std::optional<ShapeHit> CastMesh(const MeshCollider& mesh, Vector3 origin, Vector3 direction,
                                            float maxDistance, float castRadius);
    static bool OverlapsMesh(const MeshCollider& mesh, const WorldShape& probe);
    // The world box round a mesh collider where its transform places it now; false for an empty
    // mesh or a placement that is not finite.
    static bool MeshBounds(const MeshCollider& mesh, Vector3& lo, Vector3& hi);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Host
