// Host::PhysicsWorld: the physics state of the running host (colliders, bodies, joints, gravity,
// the layer collision matrix, the pairs that overlap or touch) and its fixed step: the solver moves
// the bodies, then overlaps are found and the trigger and collision callbacks run. Made on first
// use for the running host and dropped when it shuts down. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Vector3.h"
#include "host/loop/PlayerLoop.h"
#include "host/object/Object.h"
#include "host/physics/Solver.h"
#include "host/physics/WorldShape.h"

namespace Host {

class Behaviour;
class CharacterJoint;
class Collider;
class Component;
class EngineContext;
class GameObject;
class Rigidbody;
struct Collision;
struct ContactPoint;

class PhysicsWorld {
public:
    // The running host's physics, made on first use; null when no host runs or it is shutting down.
    static PhysicsWorld* Current();

    explicit PhysicsWorld(EngineContext& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Called by the constructors of colliders and bodies.
    void Add(Collider* collider);
    void Add(Rigidbody* body);
    void Add(CharacterJoint* joint);

    // A collider that takes part now (alive, enabled on an active object, with a volume or a mesh,
    // and not on a body that skips collisions), where its transform places it (a mesh's shape is
    // empty: Solver tests it).
    struct Placed {
        Collider* collider;
        WorldShape shape;
        Rigidbody* body;
        // The collider touches the volume `probe` (a mesh where the volume touches a triangle).
        bool Meets(const WorldShape& probe) const;
    };
    // In creation order; the list is this world's own and holds until the next call.
    const std::vector<Placed>& PlaceColliders();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g) { gravity_ = g; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool v) { queriesHitTriggers_ = v; }
    bool IgnoresLayers(int a, int b) const;
    void SetIgnoreLayers(int a, int b, bool ignore);

    // One fixed step of `dt` seconds (the player loop calls it; tests may too).
    void Step(float dt);
    // The pairs that overlap or touch as of the last step, less those whose collider has gone.
    std::size_t PairCount() const { return pairs_.size(); }

private:
    enum class Contact { Trigger, Solid };
    HOST_ENUM_NAMES_ACCESS(Contact);
    struct Pair {
        Ref<Collider> a, b;
        Contact kind;
        // The side was told of the enter and not yet of the exit; only such a side hears an exit.
        bool inA = false, inB = false;
    };
    using Key = std::pair<int, int>;
    // What a step tells the two sides of a pair.
    enum class What { Enter, Stay, Exit, Touch };
    HOST_ENUM_NAMES_ACCESS(What);

    Rigidbody* AttachedBody(const Collider* collider) const;
    using PairList = std::vector<std::pair<Key, Pair>>;
    // A pair that overlaps or touches now: its colliders as placed for this step, before any
    // callback runs.
    struct Found {
        Collider* a;
        Collider* b;
        Contact kind;
    };
    using FoundList = std::vector<std::pair<Key, Found>>;
    // What a step tells, in order.
    struct Event {
        Key key;
        Pair pair;  // for a pair that begins: what enters the list at its turn
        What what;
    };
    // The pairs that overlap now, sorted by key, into `found` (emptied first); the colliders are
    // the ones placed for this step's solver.
    void FindPairs(FoundList& found);
    // The trigger pair of `p` and `q` (one a trigger) when they meet now.
    void TestPair(const Placed& p, const Placed& q, FoundList& found) const;
    // Tells both sides of the trigger pair under `key`, one after the other, as long as the pair is
    // still there (a callback may destroy either collider).
    void Tell(Key key, What what);
    // A collider is being destroyed: whatever overlapped it and heard the enter gets its exit now,
    // while it still exists.
    void Forget(Component* c);
    // Calls `callback` on the behaviours of `self`'s object (when it is active) with `other`.
    static void Notify(const Ref<Collider>& self, const Ref<Collider>& other, void (Behaviour::*callback)(Collider*));
    void NotifyCollision(const Ref<Collider>& self, const Ref<Collider>& other) const;
    // Where the two touch, from this side.
    ContactPoint ContactOf(Collider* self, Collider* other) const;

    EngineContext& engine_;
    PlayerLoop::HookId hook_ = 0;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<CharacterJoint>> joints_;
    std::unique_ptr<Solver> solver_;
    std::vector<Solver::Part> parts_;
    // The placed colliders by their box's low x, for the sweep that finds pairs.
    struct Extent {
        float lo[3], hi[3];
        std::size_t index;
        bool trigger;
    };
    std::vector<Extent> extents_;
    // PlaceColliders' answer and the objects that held a body then with their first body (sorted;
    // null for an object of several bodies), kept between calls.
    std::vector<Placed> placed_;
    std::vector<std::pair<const GameObject*, Rigidbody*>> bodyHolders_;
    // Step's lists, kept between steps.
    FoundList currentScratch_;
    std::vector<Event> eventsScratch_;
    PairList pairs_;  // sorted by key
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    // Bit b of ignored_[a]: layers a and b do not interact.
    std::array<std::uint32_t, 32> ignored_{};
};
HOST_ENUM_NAMES(PhysicsWorld::Contact, Trigger, Solid);
HOST_ENUM_NAMES(PhysicsWorld::What, Enter, Stay, Exit, Touch);

}  // namespace Host
