#include "host/physics/PhysicsWorld.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "host/base/EnumNames.h"
#include "host/base/Log.h"
#include "host/base/ScratchLists.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Collider.h"
#include "host/physics/Collision.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/Rigidbody.h"

namespace Host {

namespace {
EngineLocal<PhysicsWorld> g_world;

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

bool Moves(const Rigidbody* body) {
    return body && !body->isKinematic();
}

// In a list of (key, value) sorted by key: where `key` is or would go.
template <typename List, typename Key>
auto PlaceOf(List& list, const Key& key) {
    return std::lower_bound(list.begin(), list.end(), key,
                            [](const auto& entry, const Key& k) { return entry.first < k; });
}

// The entry of `key`, or end().
template <typename List, typename Key>
auto EntryOf(List& list, const Key& key) {
    const auto it = PlaceOf(list, key);
    return it != list.end() && it->first == key ? it : list.end();
}

// Runs `fn` on each behaviour of `go` that still exists when its turn comes; what one throws is
// logged and the rest still run.
thread_local ScratchLists<Ref<Behaviour>> receiverLists;

template <typename Fn>
void ForEachBehaviour(GameObject* go, Fn&& fn) {
    ScratchLists<Ref<Behaviour>>::Lease receivers(receiverLists);
    for (const auto& c : go->components())
        if (auto* b = Detail::ComponentAs<Behaviour>(c.get()); b && !c->IsDestroyed()) receivers->emplace_back(b);
    for (const auto& r : *receivers) {
        Behaviour* b = r.Get();
        if (!b) continue;
        try {
            if (!fn(b)) return;
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

// The side `self` can hear of `other` now: both still exist and its object is active.
bool Listens(const Ref<Collider>& self, const Ref<Collider>& other) {
    return self && other && self->gameObject()->activeInHierarchy();
}
}  // namespace

PhysicsWorld* PhysicsWorld::Current() {
    // Nothing of a host's physics outlives it; the next host starts from the defaults.
    return g_world.Get();
}

PhysicsWorld::PhysicsWorld(EngineContext& engine) : engine_(engine), solver_(std::make_unique<Solver>()) {
    hook_ = engine_.loop().AddHook(LoopPhase::FixedStep, HookOrder::Physics, [this] { Step(Time::FixedDeltaTime()); });
    engine_.world().ComponentDestroying.Add(this, [this](Component* c) { Forget(c); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.loop().RemoveHook(hook_);
    engine_.world().ComponentDestroying.RemoveAll(this);
}

void PhysicsWorld::Add(Collider* collider) {
    colliders_.emplace_back(collider);
}

void PhysicsWorld::Add(Rigidbody* body) {
    bodies_.emplace_back(body);
}

void PhysicsWorld::Add(CharacterJoint* joint) {
    joints_.emplace_back(joint);
}

bool PhysicsWorld::IgnoresLayers(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (ignored_[a] >> b) & 1u;
}

void PhysicsWorld::SetIgnoreLayers(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    if (ignore) {
        ignored_[a] |= 1u << b;
        ignored_[b] |= 1u << a;
    } else {
        ignored_[a] &= ~(1u << b);
        ignored_[b] &= ~(1u << a);
    }
}

const std::vector<PhysicsWorld::Placed>& PhysicsWorld::PlaceColliders() {
    std::erase_if(colliders_, [](const Ref<Collider>& c) { return !c; });
    // Every body registers itself here, so only the objects that hold one need their components
    // searched for a collider's body.
    bodyHolders_.clear();
    for (const auto& ref : bodies_)
        if (Rigidbody* body = ref.Get()) bodyHolders_.emplace_back(body->gameObject(), body);
    std::sort(bodyHolders_.begin(), bodyHolders_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // An object of several bodies: which is its first is its components' order to tell.
    for (std::size_t i = 1; i < bodyHolders_.size(); ++i)
        if (bodyHolders_[i].first == bodyHolders_[i - 1].first)
            bodyHolders_[i].second = bodyHolders_[i - 1].second = nullptr;
    placed_.clear();
    for (const auto& ref : colliders_) {
        Collider* c = ref.Get();
        if (!c->isActiveAndEnabled()) continue;
        Rigidbody* body = AttachedBody(c);
        if (body && !body->detectCollisions()) continue;
        WorldShape shape = c->ShapeInWorld();
        if (shape.IsEmpty() && !(c->IsMesh() && !body)) continue;
        placed_.push_back({c, shape, body});
    }
    return placed_;
}

bool PhysicsWorld::Placed::Meets(const WorldShape& probe) const {
    return collider->IsMesh() ? Solver::OverlapsMesh(static_cast<const MeshCollider&>(*collider), probe)
                              : Shapes::Overlaps(shape, probe);
}

// As Collider::attachedRigidbody for a collider on an active object (whose parents are all
// active): the first body on its object or the nearest parent that holds one.
Rigidbody* PhysicsWorld::AttachedBody(const Collider* collider) const {
    for (const Transform* t = collider->transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        const auto it = PlaceOf(bodyHolders_, g);
        if (it == bodyHolders_.end() || it->first != g) continue;
        if (it->second) return it->second;
        if (Rigidbody* body = g->GetComponent<Rigidbody>()) return body;
    }
    return nullptr;
}

void PhysicsWorld::TestPair(const Placed& p, const Placed& q, FoundList& found) const {
    // The parts of one object, or of one body, do not meet each other.
    if (p.collider->gameObject() == q.collider->gameObject()) return;
    if (p.body && p.body == q.body) return;
    if (IgnoresLayers(p.collider->gameObject()->layer(), q.collider->gameObject()->layer())) return;
    // Two surfaces of triangles do not meet.
    if (p.collider->IsMesh() && q.collider->IsMesh()) return;
    if (!(q.collider->IsMesh() ? q.Meets(p.shape) : p.Meets(q.shape))) return;
    const int pid = p.collider->GetInstanceID(), qid = q.collider->GetInstanceID();
    const bool pFirst = pid < qid;
    found.push_back({Key{pFirst ? pid : qid, pFirst ? qid : pid},
                     Found{pFirst ? p.collider : q.collider, pFirst ? q.collider : p.collider, Contact::Trigger}});
}

void PhysicsWorld::FindPairs(FoundList& found) {
    found.clear();
    const auto& placed = placed_;
    // Triggers: a sweep along x over the boxes round the volumes; only pairs with a trigger whose
    // boxes meet are tested.
    extents_.clear();
    bool anyTrigger = false;
    const auto meets = [](const Placed& p) { return !p.shape.IsEmpty() || p.collider->IsMesh(); };
    for (const Placed& p : placed) anyTrigger = anyTrigger || (p.collider->isTrigger() && meets(p));
    // Placed for the solver this step; since then only the bodies have moved.
    if (anyTrigger)
        for (Placed& p : placed_)
            if (p.body && !p.shape.IsEmpty()) p.shape = p.collider->ShapeInWorld();
    for (std::size_t i = 0; anyTrigger && i < placed.size(); ++i) {
        Vector3 lo, hi;
        if (placed[i].collider->IsMesh()) {
            if (!Solver::MeshBounds(*static_cast<const MeshCollider*>(placed[i].collider), lo, hi)) continue;
        } else if (placed[i].shape.IsEmpty()) {
            continue;
        } else {
            Shapes::Bounds(placed[i].shape, 0.0f, lo, hi);
        }
        extents_.push_back({{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, i, placed[i].collider->isTrigger()});
    }
    std::sort(extents_.begin(), extents_.end(), [](const Extent& x, const Extent& y) {
        return x.lo[0] < y.lo[0] || (x.lo[0] == y.lo[0] && x.index < y.index);
    });
    for (std::size_t i = 0; i < extents_.size(); ++i) {
        const Extent& e = extents_[i];
        for (std::size_t j = i + 1; j < extents_.size() && extents_[j].lo[0] <= e.hi[0]; ++j) {
            const Extent& f = extents_[j];
            if (!e.trigger && !f.trigger) continue;
            if (f.lo[1] > e.hi[1] || e.lo[1] > f.hi[1] || f.lo[2] > e.hi[2] || e.lo[2] > f.hi[2]) continue;
            TestPair(placed[std::min(e.index, f.index)], placed[std::max(e.index, f.index)], found);
        }
    }
    // Solid pairs: what the solver holds in contact, one side a body it moves.
    for (const Solver::Touch& t : solver_->Touches()) {
        Rigidbody* ba = t.bodyA;
        Rigidbody* bb = t.bodyB;
        if (!Moves(ba) && !Moves(bb)) continue;
        if (t.a->gameObject() == t.b->gameObject() || (ba && ba == bb)) continue;
        if (IgnoresLayers(t.a->gameObject()->layer(), t.b->gameObject()->layer())) continue;
        const int aid = t.a->GetInstanceID(), bid = t.b->GetInstanceID();
        const bool aFirst = aid < bid;
        found.push_back({Key{aFirst ? aid : bid, aFirst ? bid : aid},
                         Found{aFirst ? t.a : t.b, aFirst ? t.b : t.a, Contact::Solid}});
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    // A pair both tests found is one pair.
    found.erase(
        std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
        found.end());
}

void PhysicsWorld::Step(float dt) {
    std::erase_if(bodies_, [](const Ref<Rigidbody>& b) { return !b; });
    std::erase_if(joints_, [](const Ref<CharacterJoint>& j) { return !j; });
    solver_->Guard(bodies_);
    parts_.clear();
    for (const Placed& p : PlaceColliders()) parts_.push_back({p.collider, &p.shape, p.body});
    Solver::LayerMasks masks;
    for (std::size_t a = 0; a < masks.size(); ++a) masks[a] = ~ignored_[a];
    solver_->Step(dt, gravity_, masks, parts_, bodies_, joints_);
    // The lists are kept from step to step (a step run from a callback makes its own).
    FoundList current;
    current.swap(currentScratch_);
    FindPairs(current);

    // The pair list follows the callbacks as they are delivered, not ahead of them: a collider
    // destroyed inside a callback then gives an exit only to a side that heard its enter, and a pair
    // whose enter has not come yet simply never arrives.
    std::vector<Event> events;
    events.swap(eventsScratch_);
    // Pairs that stopped overlapping (moved apart, or one side disabled or deactivated) leave first.
    // A trigger pair stays in the list until its exit is told; an ended touch has nothing to tell.
    // Both lists are sorted by key: each is walked once beside the other.
    std::size_t now = 0, kept = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        const auto& [key, pair] = pairs_[i];
        while (now < current.size() && current[now].first < key) ++now;
        const bool goesOn = now < current.size() && current[now].first == key && current[now].second.kind == pair.kind;
        if (!goesOn && pair.kind == Contact::Trigger) events.push_back({key, {}, What::Exit});
        if (!goesOn && pair.kind != Contact::Trigger) continue;
        if (kept != i) pairs_[kept] = std::move(pairs_[i]);
        ++kept;
    }
    pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(kept), pairs_.end());
    std::size_t before = 0;
    for (const auto& [key, found] : current) {
        while (before < pairs_.size() && pairs_[before].first < key) ++before;
        const bool had =
            before < pairs_.size() && pairs_[before].first == key && pairs_[before].second.kind == found.kind;
        if (found.kind == Contact::Trigger)
            events.push_back({key, had ? Pair{} : Pair{found.a, found.b, found.kind}, had ? What::Stay : What::Enter});
        else if (!had)
            events.push_back({key, Pair{found.a, found.b, found.kind}, What::Touch});
    }

    for (Event& e : events) {
        // A pair that begins joins the list at its turn, and only while both colliders exist.
        if (e.what == What::Enter || e.what == What::Touch) {
            if (!e.pair.a || !e.pair.b) continue;
            if (auto at = PlaceOf(pairs_, e.key); at != pairs_.end() && at->first == e.key)
                at->second = e.pair;
            else
                pairs_.insert(at, {e.key, e.pair});
        }
        if (e.what == What::Touch) {
            NotifyCollision(e.pair.a, e.pair.b);
            NotifyCollision(e.pair.b, e.pair.a);
        } else {
            Tell(e.key, e.what);
        }
    }
    current.clear();
    currentScratch_.swap(current);
    events.clear();
    eventsScratch_.swap(events);
}

void PhysicsWorld::Tell(Key key, What what) {
    for (const bool sideA : {true, false}) {
        // Looked up again for each side: the callbacks of the first may have forgotten the pair.
        auto it = EntryOf(pairs_, key);
        if (it == pairs_.end()) return;
        Pair& p = it->second;
        const Ref<Collider> self = sideA ? p.a : p.b;
        const Ref<Collider> other = sideA ? p.b : p.a;
        bool& in = sideA ? p.inA : p.inB;
        // The flag is set before the callback runs, which may erase the pair.
        switch (what) {
            case What::Enter:
                in = Listens(self, other);
                if (in) Notify(self, other, &Behaviour::OnTriggerEnter);
                break;
            case What::Stay: Notify(self, other, &Behaviour::OnTriggerStay); break;
            case What::Exit:
                if (!std::exchange(in, false)) continue;
                Notify(self, other, &Behaviour::OnTriggerExit);
                break;
            case What::Touch:  // told through NotifyCollision
                return;
        }
    }
    if (what != What::Exit) return;
    if (auto it = EntryOf(pairs_, key); it != pairs_.end()) pairs_.erase(it);
}

void PhysicsWorld::Forget(Component* c) {
    auto* gone = dynamic_cast<Collider*>(c);
    if (!gone) return;
    std::vector<Ref<Collider>> left;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Pair& p = it->second;
        if (p.a.Get() != gone && p.b.Get() != gone) {
            ++it;
            continue;
        }
        const bool goneIsA = p.a.Get() == gone;
        if (goneIsA ? p.inB : p.inA) left.push_back(goneIsA ? p.b : p.a);
        it = pairs_.erase(it);
    }
    const Ref<Collider> self(gone);
    for (const auto& other : left) Notify(other, self, &Behaviour::OnTriggerExit);
}

void PhysicsWorld::Notify(const Ref<Collider>& self, const Ref<Collider>& other,
                          void (Behaviour::*callback)(Collider*)) {
    if (!Listens(self, other)) return;
    ForEachBehaviour(self->gameObject(), [&](Behaviour* b) {
        if (!self || !other) return false;
        (b->*callback)(other.Get());
        return true;
    });
}

ContactPoint PhysicsWorld::ContactOf(Collider* self, Collider* other) const {
    ContactPoint c;
    c.thisCollider = self;
    c.otherCollider = other;
    // The solver's contact between the two: every solid touch is one it holds.
    for (const Solver::Touch& t : solver_->Touches()) {
        if (!((t.a == self && t.b == other) || (t.a == other && t.b == self))) continue;
        c.point = t.point;
        c.normal = t.b == other ? t.normal : -t.normal;
        c.separation = t.separation;
        break;
    }
    return c;
}

void PhysicsWorld::NotifyCollision(const Ref<Collider>& self, const Ref<Collider>& other) const {
    if (!self || !other || !self->gameObject()->activeInHierarchy()) return;
    Collision collision;
    collision.collider = other.Get();
    collision.rigidbody = other->attachedRigidbody();
    collision.gameObject = other->gameObject();
    collision.transform = other->transform();
    // The speeds the two met at: as the step began, before the solver parted them.
    const Rigidbody* mine = self->attachedRigidbody();
    const auto speed = [](const Rigidbody* b) {
        return b ? (b->isKinematic() ? b->velocity() : b->velocityBeforeStep()) : Vector3::zero();
    };
    collision.relativeVelocity = speed(mine) - speed(collision.rigidbody);
    collision.contacts[0] = ContactOf(self.Get(), other.Get());
    collision.contactCount = 1;
    ForEachBehaviour(self->gameObject(), [&](Behaviour* b) {
        if (!self || !other) return false;
        b->OnCollisionEnter(collision);
        return true;
    });
}

}  // namespace Host
