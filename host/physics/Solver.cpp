#include "host/physics/Solver.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "host/base/Log.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Collider.h"
#include "host/physics/MeshCollider.h"
#include "host/physics/Rigidbody.h"

namespace Host {

struct Solver::MeshData {
    std::vector<btVector3> vertices;
    std::vector<int> triangles;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace {

// The smallest mass the solver takes; a lighter body is warned about and given this one.
constexpr float kMinimumMass = 1e-3f;
// Surfaces this close count as touching: the solver holds bodies in contact up to about this
// far apart.
constexpr float kTouching = 0.02f;
// A body moved or turned by less than this since the solver placed it has not been moved.
constexpr float kMoved = 1e-5f;
// A kinematic body moved farther than this in one step was put there, not walked there: it does not
// meet what lies between.
constexpr float kPlacement = 5.0f;
// A kinematic body that meets scenery stops this far short of it; a move less than this is none.
constexpr float kSkin = 1e-3f;
// A surface stops a move that heads into it more steeply than this (the cosine of the angle between
// the move and the surface's normal); a move along a surface slides on.
constexpr float kHeadsInto = 1e-3f;
// Times a kinematic move may meet scenery and slide along it in one step.
constexpr int kSlides = 4;
// The parts a step of a world with joints is taken in; the share of a joint's overshoot of its
// limit, and of the parting of its anchors, that the solver takes back at each part. The anchors are
// pulled together gently: where the joint's own colliders overlap and meet, a harder pull would feed
// speed into the bones as the two fight.
constexpr int kJointParts = 4;
constexpr float kLimitBias = 0.6f;
constexpr float kAnchorBias = 0.08f;

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 Host3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion HostQ(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
bool Finite(Vector3 v) {
    return Shapes::IsFinite(v);
}
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A basis whose columns are the three unit axes.
btMatrix3x3 Basis(Vector3 x, Vector3 y, Vector3 z) {
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}

// One solid part of a record: its shape in the record's frame and the surface it has.
struct PartForm {
    WorldShape::Kind kind = WorldShape::Kind::Empty;
    float dims[3] = {0, 0, 0};
    btTransform local = btTransform::getIdentity();
    PhysicMaterial material;

    bool SameSize(const PartForm& o) const {
        return kind == o.kind && dims[0] == o.dims[0] && dims[1] == o.dims[1] && dims[2] == o.dims[2];
    }
    bool SamePlace(const PartForm& o) const {
        if ((local.getOrigin() - o.local.getOrigin()).length2() > kMoved * kMoved) return false;
        for (int i = 0; i < 3; ++i)
            if ((local.getBasis()[i] - o.local.getBasis()[i]).length2() > kMoved * kMoved) return false;
        return true;
    }
};

// The part of `shape` seen from the frame at `origin` turned by `turn`.
PartForm FormOf(const WorldShape& shape, Vector3 origin, Quaternion turn, const PhysicMaterial& material) {
    PartForm p;
    p.kind = shape.kind;
    p.material = material;
    const Quaternion back = Quaternion::Inverse(turn);
    const auto local = [&](Vector3 w) { return back * (w - origin); };
    switch (shape.kind) {
        case WorldShape::Kind::Sphere:
            p.dims[0] = shape.radius;
            p.local.setOrigin(Bt(local(shape.center)));
            break;
        case WorldShape::Kind::Capsule: {
            const Vector3 along = back * (shape.b - shape.a);
            const float length = along.Magnitude();
            p.local.setOrigin(Bt(local(shape.center)));
            p.dims[0] = shape.radius;
            if (length < 1e-6f) {
                p.kind = WorldShape::Kind::Sphere;
                break;
            }
            p.dims[1] = length;
            btVector3 y = Bt(along / length), x, z;
            btPlaneSpace1(y, x, z);
            // x, y, z with y along the capsule: the right-handed basis is (z, y, x) turned.
            p.local.setBasis(Basis(Host3(z), Host3(y), Host3(x)));
            break;
        }
        case WorldShape::Kind::Box:
            p.dims[0] = shape.half.x;
            p.dims[1] = shape.half.y;
            p.dims[2] = shape.half.z;
            p.local.setOrigin(Bt(local(shape.center)));
            p.local.setBasis(Basis(back * shape.axes[0], back * shape.axes[1], back * shape.axes[2]));
            break;
        case WorldShape::Kind::Empty: break;
    }
    return p;
}

float Volume(const PartForm& p) {
    const float pi = 3.14159265f;
    switch (p.kind) {
        case WorldShape::Kind::Sphere: return 4.0f / 3.0f * pi * p.dims[0] * p.dims[0] * p.dims[0];
        case WorldShape::Kind::Capsule: return pi * p.dims[0] * p.dims[0] * (4.0f / 3.0f * p.dims[0] + p.dims[1]);
        case WorldShape::Kind::Box: return 8.0f * p.dims[0] * p.dims[1] * p.dims[2];
        case WorldShape::Kind::Empty: break;
    }
    return 0.0f;
}

std::unique_ptr<btCollisionShape> MakeShape(const PartForm& p) {
    switch (p.kind) {
        case WorldShape::Kind::Sphere: return std::make_unique<btSphereShape>(p.dims[0]);
        case WorldShape::Kind::Capsule: return std::make_unique<btCapsuleShape>(p.dims[0], p.dims[1]);
        case WorldShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(p.dims[0], p.dims[1], p.dims[2]));
            // The margin stays inside the box; a thin box keeps a margin it can hold.
            box->setMargin(std::min({0.04f, p.dims[0], p.dims[1], p.dims[2]}));
            return box;
        }
        case WorldShape::Kind::Empty: break;
    }
    return std::make_unique<btEmptyShape>();
}

// What the solver holds for a body or a piece of scenery (a body of several parts holds them in a
// compound). The collision object's user pointer
// leads here; the contact callback reads the parts' surfaces.
struct Record {
    std::vector<PartForm> parts;
    // The collider of each part and the body, valid during the step (null for scenery).
    std::vector<Collider*> colliders;
    Rigidbody* owner = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> root;  // the compound of a body, or a scenery part's shape
    std::shared_ptr<const Solver::MeshData> mesh;
    std::unique_ptr<btCollisionObject> object;
    int group = 0, mask = 0;
    bool inWorld = false;
    unsigned seen = 0;
    // Bodies: the mode and mass the solver has, the pose it gave the host, and whether a warning
    // about this body was given.
    bool kinematic = false;
    float mass = 0.0f;
    Vector3 position;
    Quaternion rotation;
    // The solver's frame of the body (its centre of mass and axes of inertia) in the host's.
    btTransform principal = btTransform::getIdentity();
    int depth = 0;
    // A dynamic body: the solver's pose that the host's pose stands for (set from it, or read back).
    btTransform placed = btTransform::getIdentity();
    // A kinematic body: this step's move was cut short by scenery, so the host is given the pose.
    bool held = false;
    bool warnedMass = false, warnedPose = false, warnedVelocity = false;

    btRigidBody* body() const { return btRigidBody::upcast(object.get()); }
    const PhysicMaterial& MaterialOf(int index) const {
        static const PhysicMaterial kDefault;
        if (parts.empty()) return kDefault;
        return index >= 0 && static_cast<std::size_t>(index) < parts.size() ? parts[index].material : parts[0].material;
    }
};

// Which pairs the solver looks at: those whose layers interact, and of which at least one side is
// a dynamic body (scenery and kinematic bodies pass through each other).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

// The first piece of scenery a kinematic body's part meets along its move, among the layers it
// interacts with; surfaces it moves along or away from are passed.
struct SceneryHit : btCollisionWorld::ClosestConvexResultCallback {
    btVector3 direction;
    SceneryHit(const btVector3& from, const btVector3& to, int group, int mask)
        : ClosestConvexResultCallback(from, to), direction((to - from).normalized()) {
        m_collisionFilterGroup = group;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* r = static_cast<const Record*>(o->getUserPointer());
        return r && !r->owner;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        const btCollisionObject* o = hit.m_hitCollisionObject;
        const btMatrix3x3& basis = o->getWorldTransform().getBasis();
        btVector3 normal = normalInWorldSpace ? hit.m_hitNormalLocal : basis * hit.m_hitNormalLocal;
        // On a mesh the triangle's face decides, turned against the move: the edge where two
        // triangles of a flat surface meet would otherwise stop a move along it.
        const auto* r = static_cast<const Record*>(o->getUserPointer());
        if (r && r->mesh && !r->parts.empty() && hit.m_localShapeInfo) {
            const std::vector<int>& corners = r->mesh->triangles;
            const auto t = static_cast<std::size_t>(std::max(hit.m_localShapeInfo->m_triangleIndex, 0));
            if (3 * t + 2 < corners.size()) {
                const float* scale = r->parts[0].dims;
                const auto corner = [&](std::size_t k) {
                    return r->mesh->vertices[static_cast<std::size_t>(corners[3 * t + k])] *
                           btVector3(scale[0], scale[1], scale[2]);
                };
                btVector3 face = basis * (corner(1) - corner(0)).cross(corner(2) - corner(0));
                if (face.length2() > 0.0f) {
                    face.normalize();
                    normal = face.dot(direction) > 0.0f ? -face : face;
                }
            }
        }
        if (normal.dot(direction) > -kHeadsInto) return m_closestHitFraction;
        ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
        m_hitNormalWorld = normal;
        return m_closestHitFraction;
    }
};

struct JointRecord {
    std::unique_ptr<btConeTwistConstraint> constraint;
    int bodyId = 0, connectedId = 0;
    unsigned revision = 0;
    unsigned seen = 0;
};

// The surfaces' combined friction and bounce for every new contact.
bool CombineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                     const btCollisionObjectWrapper* w1, int, int index1) {
    const auto* r0 = static_cast<const Record*>(w0->getCollisionObject()->getUserPointer());
    const auto* r1 = static_cast<const Record*>(w1->getCollisionObject()->getUserPointer());
    if (!r0 || !r1) return false;
    const PhysicMaterial& a = r0->MaterialOf(r0->mesh ? 0 : index0);
    const PhysicMaterial& b = r1->MaterialOf(r1->mesh ? 0 : index1);
    cp.m_combinedFriction =
        PhysicMaterial::Combined(a.dynamicFriction, a.frictionCombine, b.dynamicFriction, b.frictionCombine);
    cp.m_combinedRestitution =
        std::clamp(PhysicMaterial::Combined(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine), 0.0f, 1.0f);
    return true;
}

// Bullet's damping factor per second for the host's drag: the host slows a velocity by
// 1 / (1 + drag dt) a step, the solver by (1 - d)^dt.
float Damping(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

}  // namespace

struct Solver::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // By the instance id of the body, of the scenery collider and of the joint.
    std::unordered_map<int, std::unique_ptr<Record>> bodies, scenery;
    std::unordered_map<int, std::unique_ptr<JointRecord>> joints;
    // The records of this step's bodies, parents before children.
    std::vector<std::pair<Rigidbody*, Record*>> stepBodies;
    // By a body's place in the list of bodies: its instance id and record as of the last step (a
    // record that leaves is forgotten here too).
    std::vector<std::pair<int, Record*>> recordAt;
    std::vector<std::vector<const Part*>> partsByBody;
    // Kept from step to step: a body's parts as they are now.
    std::vector<PartForm> forms;
    std::vector<Touch> touches;
    unsigned step = 0;

    Impl() {
        gContactAddedCallback = CombineSurfaces;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, 0, 0));
        // One step is one step: no interpolation, the same result for the same input.
        world.getSolverInfo().m_splitImpulse = true;
    }

    ~Impl() {
        for (auto& [id, j] : joints) world.removeConstraint(j->constraint.get());
        for (auto* table : {&bodies, &scenery})
            for (auto& [id, r] : *table) Leave(*r);
    }

    // The solver leaves a sleeping body asleep when what it rests on goes or moves: woken here.
    void WakeTouching(const btCollisionObject* o) {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            if (m->getBody0() == o)
                const_cast<btCollisionObject*>(m->getBody1())->activate();
            else if (m->getBody1() == o)
                const_cast<btCollisionObject*>(m->getBody0())->activate();
        }
    }

    void Leave(Record& r) {
        if (!r.inWorld) return;
        WakeTouching(r.object.get());
        if (btRigidBody* b = r.body())
            world.removeRigidBody(b);
        else
            world.removeCollisionObject(r.object.get());
        r.inWorld = false;
    }

    void Join(Record& r) {
        if (btRigidBody* b = r.body())
            world.addRigidBody(b, r.group, r.mask);
        else
            world.addCollisionObject(r.object.get(), r.group, r.mask);
        r.inWorld = true;
    }

    // Builds the record's shape from its parts: one shape for scenery, a compound for a body.
    void BuildShape(Record& r, bool compound) {
        r.shapes.clear();
        if (!compound) {
            r.root = MakeShape(r.parts.front());
            return;
        }
        if (r.parts.empty()) {
            r.root = std::make_unique<btEmptyShape>();
            return;
        }
        // A body of one part is that part's shape, its frame the part's own.
        if (r.parts.size() == 1) {
            r.root = MakeShape(r.parts.front());
            return;
        }
        auto c = std::make_unique<btCompoundShape>(false, static_cast<int>(r.parts.size()));
        for (const PartForm& p : r.parts) {
            r.shapes.push_back(MakeShape(p));
            c->addChildShape(p.local, r.shapes.back().get());
        }
        r.root = std::move(c);
    }

    void SyncScenery(const Part& part, const LayerMasks& masks) {
        Collider* c = part.collider;
        auto& slot = scenery[c->GetInstanceID()];
        if (!slot) slot = std::make_unique<Record>();
        Record& r = *slot;
        r.seen = step;
        const Transform* t = c->transform();
        btTransform pose = btTransform::getIdentity();
        bool rebuild = false;
        if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            std::shared_ptr<const MeshData> data = mesh->Data();
            if (!Finite(p) || !Finite(q) || !data) {
                Leave(r);
                return;
            }
            PartForm form;
            form.material = c->material();
            // The mesh is shared; its scale is the object's.
            const Vector3 scale = t->lossyScale();
            form.dims[0] = scale.x;
            form.dims[1] = scale.y;
            form.dims[2] = scale.z;
            pose = btTransform(Bt(q), Bt(p));
            rebuild = r.parts.empty() || !r.parts[0].SameSize(form) || r.mesh != data;
            r.parts.assign(1, form);
            r.colliders.assign(1, c);
            if (rebuild) {
                r.mesh = std::move(data);
                // The shared shape itself at its own scale; a scaled view of it otherwise.
                if (scale == Vector3::one())
                    r.root.reset();
                else
                    r.root = std::make_unique<btScaledBvhTriangleMeshShape>(r.mesh->shape.get(), Bt(scale));
            }
        } else {
            PartForm form = FormOf(*part.shape, Vector3::zero(), Quaternion::identity(), c->material());
            pose = form.local;
            form.local = btTransform::getIdentity();
            rebuild = r.parts.empty() || !r.parts[0].SameSize(form);
            r.parts.assign(1, form);
            r.colliders.assign(1, c);
            if (rebuild) BuildShape(r, false);
        }
        const int layer = c->gameObject()->layer() & 31;
        const int group = 1 << layer, mask = static_cast<int>(masks[layer]);
        if (!r.object) {
            r.object = std::make_unique<btCollisionObject>();
            r.object->setUserPointer(&r);
            r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            rebuild = true;
        }
        const bool moved = (r.object->getWorldTransform().getOrigin() - pose.getOrigin()).length2() > 0.0f ||
                           !(r.object->getWorldTransform().getBasis() == pose.getBasis());
        if (rebuild || group != r.group || mask != r.mask) {
            Leave(r);
            r.object->setCollisionShape(r.root ? r.root.get() : r.mesh->shape.get());
            r.object->setWorldTransform(pose);
            r.group = group;
            r.mask = mask;
            Join(r);
        } else if (moved) {
            WakeTouching(r.object.get());
            r.object->setWorldTransform(pose);
            world.updateSingleAabb(r.object.get());
        }
    }

    // Where a kinematic body moved from `from` to `to` (turned to `turn`) gets to: its solid parts
    // stop short of the scenery in their way, and what is left of the move goes on along it.
    Vector3 Sweep(const Record& r, Vector3 from, Vector3 to, Quaternion turn, int group, int mask) const {
        Vector3 at = from, left = to - from;
        for (int slide = 0; slide < kSlides; ++slide) {
            const float length = left.Magnitude();
            if (length < 1e-6f) return at;
            const btTransform start(Bt(turn), Bt(at)), end(Bt(turn), Bt(at + left));
            float fraction = 1.0f;
            btVector3 normal(0, 0, 0);
            for (std::size_t i = 0; i < r.parts.size(); ++i) {
                const btCollisionShape* shape = r.parts.size() == 1 ? r.root.get() : r.shapes[i].get();
                if (!shape->isConvex()) continue;
                const btTransform a = start * r.parts[i].local, b = end * r.parts[i].local;
                SceneryHit hit(a.getOrigin(), b.getOrigin(), group, mask);
                world.convexSweepTest(static_cast<const btConvexShape*>(shape), a, b, hit);
                if (hit.hasHit() && hit.m_closestHitFraction < fraction) {
                    fraction = hit.m_closestHitFraction;
                    normal = hit.m_hitNormalWorld;
                }
            }
            if (fraction >= 1.0f) return at + left;
            const float travel = std::max(0.0f, fraction * length - kSkin) / length;
            at = at + left * travel;
            const Vector3 n = Host3(normal.normalized());
            left = left * (1.0f - travel);
            left = left - n * Vector3::Dot(left, n);
        }
        return at;
    }

    void SyncBody(Rigidbody* b, const std::vector<const Part*>& parts, Vector3 gravity, const LayerMasks& masks,
                  float dt) {
        // The record this body had at its place in the list last step, else the one of its id.
        const int id = b->GetInstanceID();
        const auto place = static_cast<std::size_t>(b->solverSlot_);
        if (recordAt.size() <= place) recordAt.resize(place + 1, {0, nullptr});
        bool fresh = false;
        if (recordAt[place].first != id || !recordAt[place].second) {
            auto& slot = bodies[id];
            fresh = !slot;
            if (fresh) slot = std::make_unique<Record>();
            recordAt[place] = {id, slot.get()};
        }
        Record& r = *recordAt[place].second;
        // In the solver since the last step: a kinematic body's move from there is a walk.
        const bool stayed = !fresh && r.inWorld && r.seen + 1 == step;
        r.seen = step;
        r.owner = b;
        Transform* t = b->transform();
        r.depth = Depth(t);

        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (!Finite(b->velocity_) || !Finite(b->angularVelocity_)) {
            if (!r.warnedVelocity) {
                r.warnedVelocity = true;
                Log::Warning("[Host.Rigidbody] " + b->name() +
                             " has a velocity that is not finite; the body is stopped");
            }
            b->velocity_ = b->angularVelocity_ = Vector3::zero();
        }
        const bool kinematic = b->isKinematic_;
        b->velocityBeforeStep_ = b->velocity_;
        if (b->hasMovePosition_) p = b->movePosition_;
        // A transform's rotation is kept a unit already.
        if (b->hasMoveRotation_) q = b->moveRotation_.Normalized();

        // The solid parts in the body's frame; the compound is made again when they change.
        forms.clear();
        r.colliders.clear();
        for (const Part* part : parts) {
            forms.push_back(FormOf(*part->shape, t->position(), t->rotation(), part->collider->material()));
            r.colliders.push_back(part->collider);
        }
        bool rebuild = fresh || forms.size() != r.parts.size();
        bool replace = false;
        for (std::size_t i = 0; !rebuild && i < forms.size(); ++i) {
            if (!forms[i].SameSize(r.parts[i]))
                rebuild = true;
            else if (!forms[i].SamePlace(r.parts[i]))
                replace = true;
        }
        if (rebuild || replace) r.parts.assign(forms.begin(), forms.end());
        if (rebuild) BuildShape(r, true);

        float mass = b->mass_;
        if (!std::isfinite(mass) || mass < kMinimumMass) {
            if (!r.warnedMass && !kinematic) {
                r.warnedMass = true;
                Log::Warning("[Host.Rigidbody] " + b->name() + " has a mass of " + std::to_string(mass) +
                             "; it is taken as " + std::to_string(kMinimumMass) + " kg");
            }
            mass = kMinimumMass;
        }

        if (!r.object) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, r.root.get());
            r.object = std::make_unique<btRigidBody>(info);
            r.object->setUserPointer(&r);
        }
        btRigidBody* body = r.body();
        if (body->getCollisionShape() != r.root.get()) {
            Leave(r);
            body->setCollisionShape(r.root.get());
        }
        if (rebuild || replace || r.kinematic != kinematic || r.mass != mass || fresh) {
            // The solver turns a body about its centre of mass: the body's frame there, along the
            // axes of its inertia, with the parts placed round it. Each part weighs as its volume.
            btVector3 inertia = btVector3(1, 1, 1) * (mass / 6.0f);
            btTransform principal = btTransform::getIdentity();
            if (r.parts.size() == 1) {
                principal = r.parts[0].local;
                r.root->calculateLocalInertia(mass, inertia);
            } else if (!r.parts.empty()) {
                auto* compound = static_cast<btCompoundShape*>(r.root.get());
                std::vector<btScalar> masses;
                float volume = 0.0f;
                for (std::size_t i = 0; i < r.parts.size(); ++i) {
                    compound->updateChildTransform(static_cast<int>(i), r.parts[i].local, false);
                    masses.push_back(Volume(r.parts[i]));
                    volume += masses.back();
                }
                for (btScalar& m : masses) m = volume > 0.0f ? m * mass / volume : mass / masses.size();
                compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
                for (std::size_t i = 0; i < r.parts.size(); ++i)
                    compound->updateChildTransform(static_cast<int>(i), principal.inverse() * r.parts[i].local, false);
                compound->recalculateLocalAabb();
            }
            if (kinematic) inertia.setZero();
            r.principal = principal;
            if (r.kinematic != kinematic || fresh) Leave(r);
            body->setMassProps(kinematic ? 0.0f : mass, inertia);
            body->updateInertiaTensor();
            // A thin part moving more than half its thickness in a step is swept, so that it does
            // not sink into what it meets.
            float thinnest = 0.0f;
            for (const PartForm& part : r.parts) {
                const float half = part.kind == WorldShape::Kind::Box
                                       ? std::min({part.dims[0], part.dims[1], part.dims[2]})
                                       : part.dims[0];
                thinnest = thinnest > 0.0f ? std::min(thinnest, half) : half;
            }
            body->setCcdMotionThreshold(kinematic ? 0.0f : thinnest * 0.5f);
            body->setCcdSweptSphereRadius(thinnest * 0.8f);
            int flags = (body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) &
                        ~btCollisionObject::CF_STATIC_OBJECT;
            flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                              : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            body->setCollisionFlags(flags);
            body->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            r.kinematic = kinematic;
            r.mass = mass;
        }

        const int layer = b->gameObject()->layer() & 31;
        const bool solid = b->detectCollisions_ && !r.parts.empty();
        const int group = solid ? 1 << layer : 0, mask = solid ? static_cast<int>(masks[layer]) : 0;
        // A kinematic body walks: it stops at the scenery in its way (what it pushes are bodies).
        r.held = false;
        if (kinematic && stayed && group != 0) {
            const float length = (p - r.position).Magnitude();
            if (length > 0.0f && length <= kPlacement) {
                const Vector3 reached = Sweep(r, r.position, p, q, group, mask);
                r.held = (reached - p).SqrMagnitude() > 0.0f;
                p = reached;
            }
        }
        const btTransform pose = btTransform(Bt(q), Bt(p)) * r.principal;
        const bool moved = fresh || (p - r.position).SqrMagnitude() > kMoved * kMoved ||
                           std::fabs(Quaternion::Dot(q, r.rotation)) < 1.0f - kMoved;
        if (!r.inWorld || group != r.group || mask != r.mask) {
            Leave(r);
            r.group = group;
            r.mask = mask;
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            r.placed = pose;
            Join(r);
        }
        if (kinematic) {
            // The solver takes the move from the last pose to this one as the body's velocity.
            body->setWorldTransform(pose);
        } else if (moved) {
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            r.placed = pose;
            body->activate(true);
        }

        if (!kinematic) {
            body->setGravity(b->useGravity_ ? Bt(gravity) : btVector3(0, 0, 0));
            body->setDamping(Damping(b->drag_, dt), Damping(b->angularDrag_, dt));
            const auto freeAxis = [&](RigidbodyConstraints flag) {
                return HasAny(b->constraints(), flag) ? 0.0f : 1.0f;
            };
            body->setLinearFactor({freeAxis(RigidbodyConstraints::FreezePositionX),
                                   freeAxis(RigidbodyConstraints::FreezePositionY),
                                   freeAxis(RigidbodyConstraints::FreezePositionZ)});
            body->setAngularFactor({freeAxis(RigidbodyConstraints::FreezeRotationX),
                                    freeAxis(RigidbodyConstraints::FreezeRotationY),
                                    freeAxis(RigidbodyConstraints::FreezeRotationZ)});
            body->setLinearVelocity(Bt(b->velocity_));
            body->setAngularVelocity(Bt(b->angularVelocity_));
            const btVector3 force = Bt(b->force_ + b->acceleration_ * mass);
            if (!force.isZero()) body->applyCentralForce(force);
            btVector3 torque = Bt(b->torque_);
            if (b->angularAcceleration_.SqrMagnitude() > 0.0f)
                torque += body->getInvInertiaTensorWorld().inverse() * Bt(b->angularAcceleration_);
            if (!torque.isZero()) body->applyTorque(torque);
            if (b->torqueImpulse_.SqrMagnitude() > 0.0f) body->applyTorqueImpulse(Bt(b->torqueImpulse_));
            if (b->wake_) body->activate(true);
            if (b->sleep_) body->setActivationState(ISLAND_SLEEPING);
        }
        b->force_ = b->acceleration_ = b->torque_ = b->angularAcceleration_ = b->torqueImpulse_ = Vector3::zero();
        b->wake_ = b->sleep_ = false;
        stepBodies.emplace_back(b, &r);
    }

    // The pose and velocities the solver gave a body, back on the host.
    void WriteBack(Rigidbody* b, Record& r) {
        Transform* t = b->transform();
        btRigidBody* body = r.body();
        if (r.kinematic) {
            if (b->hasMovePosition_ || b->hasMoveRotation_ || r.held) {
                const btTransform pose = body->getWorldTransform() * r.principal.inverse();
                t->SetPositionAndRotation(Host3(pose.getOrigin()), HostQ(pose.getRotation()));
            }
            b->sleeping_ = false;
        } else if (r.depth == 0 && body->getWorldTransform() == r.placed) {
            // Where the solver was given it or left it last: the host's pose is that already (no other
            // body's write moves a body at the top of its hierarchy).
            b->velocity_ = Host3(body->getLinearVelocity());
            b->angularVelocity_ = Host3(body->getAngularVelocity());
            b->sleeping_ = body->getActivationState() == ISLAND_SLEEPING;
        } else {
            const btTransform pose = body->getWorldTransform() * r.principal.inverse();
            const Vector3 p = Host3(pose.getOrigin());
            const Quaternion q = HostQ(pose.getRotation());
            const Vector3 v = Host3(body->getLinearVelocity()), w = Host3(body->getAngularVelocity());
            if (Finite(p) && Finite(q) && Finite(v) && Finite(w)) {
                t->SetPositionAndRotation(p, q);
                b->velocity_ = v;
                b->angularVelocity_ = w;
            } else {
                // The solver lost the body: it stays where it was, at rest.
                if (!r.warnedPose) {
                    r.warnedPose = true;
                    Log::Warning("[Host.Rigidbody] " + b->name() + " left the solver's range; the body is frozen");
                }
                b->velocity_ = b->angularVelocity_ = Vector3::zero();
                const btTransform back = btTransform(Bt(r.rotation), Bt(r.position)) * r.principal;
                body->setWorldTransform(back);
                body->setInterpolationWorldTransform(back);
                body->setLinearVelocity({0, 0, 0});
                body->setAngularVelocity({0, 0, 0});
            }
            b->sleeping_ = body->getActivationState() == ISLAND_SLEEPING;
            r.placed = body->getWorldTransform();
        }
        b->hasMovePosition_ = b->hasMoveRotation_ = false;
        r.position = t->position();
        r.rotation = t->rotation();
    }

    // The collider of a record's part that a contact names.
    static Collider* PartOf(const Record& r, int index) {
        if (r.colliders.size() == 1) return r.colliders[0];
        return index >= 0 && static_cast<std::size_t>(index) < r.colliders.size() ? r.colliders[index] : nullptr;
    }

    // The pairs of colliders the solver's contacts hold together.
    void FindTouches() {
        touches.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const auto* r0 = static_cast<const Record*>(m->getBody0()->getUserPointer());
            const auto* r1 = static_cast<const Record*>(m->getBody1()->getUserPointer());
            if (!r0 || !r1) continue;
            // One manifold is one pair of records: its pairs of colliders are found among its own.
            const std::size_t first = touches.size();
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > kTouching) continue;
                Collider* a = PartOf(*r0, pt.m_index0);
                Collider* b = PartOf(*r1, pt.m_index1);
                if (!a || !b) continue;
                // The normal on B points towards A.
                const Touch touch{a,
                                  b,
                                  r0->owner,
                                  r1->owner,
                                  Host3(pt.getPositionWorldOnB()),
                                  Host3(pt.m_normalWorldOnB),
                                  pt.getDistance()};
                const auto same = std::find_if(touches.begin() + static_cast<std::ptrdiff_t>(first), touches.end(),
                                               [&](const Touch& t) { return t.a == a && t.b == b; });
                if (same == touches.end())
                    touches.push_back(touch);
                else if (touch.separation < same->separation)
                    *same = touch;
            }
        }
    }

    // A body whose pose is not finite goes back where the solver had it, at rest.
    void Guard(Rigidbody* b) {
        Transform* t = b->transform();
        if (Finite(t->position()) && Finite(t->rotation())) return;
        auto it = bodies.find(b->GetInstanceID());
        Record* r = it != bodies.end() ? it->second.get() : nullptr;
        if (!r || !r->warnedPose) {
            Log::Warning("[Host.Rigidbody] " + b->name() +
                         " has a position or rotation that is not finite; the body is frozen where it was");
            if (r) r->warnedPose = true;
        }
        t->SetPositionAndRotation(r ? r->position : Vector3::zero(), r ? r->rotation : Quaternion::identity());
        b->velocity_ = b->angularVelocity_ = Vector3::zero();
        b->force_ = b->acceleration_ = b->torque_ = b->angularAcceleration_ = b->torqueImpulse_ = Vector3::zero();
        b->hasMovePosition_ = b->hasMoveRotation_ = false;
    }

    void SyncJoint(CharacterJoint* j) {
        Rigidbody* own = j->GetComponent<Rigidbody>();
        Rigidbody* other = j->connectedBody();
        const auto recordOf = [&](Rigidbody* body) -> Record* {
            if (!body) return nullptr;
            auto it = bodies.find(body->GetInstanceID());
            return it != bodies.end() && it->second->seen == step && it->second->inWorld ? it->second.get() : nullptr;
        };
        Record* a = recordOf(own);
        Record* c = recordOf(other);
        if (!a || (other && !c) || a == c) return;
        auto& slot = joints[j->GetInstanceID()];
        const int ownId = own->GetInstanceID(), otherId = other ? other->GetInstanceID() : 0;
        if (slot && slot->bodyId == ownId && slot->connectedId == otherId && slot->revision == j->revision()) {
            slot->seen = step;
            return;
        }
        if (slot) world.removeConstraint(slot->constraint.get());
        slot = std::make_unique<JointRecord>();
        slot->seen = step;
        slot->bodyId = ownId;
        slot->connectedId = otherId;
        slot->revision = j->revision();

        // The joint's frame in the bone: at the anchor, twisting about the axis.
        const Transform* t = j->transform();
        Vector3 x = j->axis().Normalized(), y = j->swingAxis();
        if (x.SqrMagnitude() < 0.5f) x = Vector3::right();
        y = y - x * Vector3::Dot(x, y);
        if (y.SqrMagnitude() < 1e-8f) {
            btVector3 px, py;
            btPlaneSpace1(Bt(x), px, py);
            y = Host3(px);
        }
        y = y.Normalized();
        const Vector3 z = Vector3::Cross(x, y);
        // The joint's frame in the world: at the anchor, twisting about the axis.
        const Vector3 anchorWorld = t->TransformPoint(j->anchor());
        const btTransform worldFrame(btMatrix3x3(Bt(t->rotation())) * Basis(x, y, z), Bt(anchorWorld));
        btRigidBody* bone = a->body();
        const btTransform boneFrame = bone->getWorldTransform().inverse() * worldFrame;
        // The parent's frame is the joint's as it is now, turned about the axis to the middle of the
        // twist range: the solver's twist limit is symmetric about its frame.
        const float mid = (j->lowTwistLimit() + j->highTwistLimit()) * 0.5f;
        const float twist = (j->highTwistLimit() - j->lowTwistLimit()) * 0.5f;
        const btTransform middle(btQuaternion(btVector3(1, 0, 0), mid * Mathf::Deg2Rad));
        btRigidBody& parent = c ? *c->body() : btTypedConstraint::getFixedBody();
        const btTransform parentFrame = parent.getWorldTransform().inverse() * worldFrame * middle;
        slot->constraint = std::make_unique<btConeTwistConstraint>(parent, *bone, parentFrame, boneFrame);
        const float deg = Mathf::Deg2Rad;
        // The limits hold to their full range (no soft band) and take back most of a step's overshoot
        // at the next pass.
        slot->constraint->setLimit(std::max(j->swing2Limit(), 1.0f) * deg, std::max(j->swing1Limit(), 1.0f) * deg,
                                   std::max(twist, 1.0f) * deg, 1.0f, kLimitBias);
        // Joints get more solver passes than contacts: a ragdoll's light bones strain them hard.
        slot->constraint->setOverrideNumSolverIterations(40);
        for (int axis = 0; axis < 3; ++axis) slot->constraint->setParam(BT_CONSTRAINT_ERP, kAnchorBias, axis);
        world.addConstraint(slot->constraint.get(), !j->enableCollision());
    }
};

Solver::Solver() : impl_(std::make_unique<Impl>()) {}

Solver::~Solver() = default;

void Solver::Guard(const std::vector<Ref<Rigidbody>>& bodies) {
    for (const auto& ref : bodies)
        if (Rigidbody* b = ref.Get(); b && b->gameObject()->activeInHierarchy()) impl_->Guard(b);
}

void Solver::Step(float dt, Vector3 gravity, const LayerMasks& masks, const std::vector<Part>& parts,
                  const std::vector<Ref<Rigidbody>>& bodies, const std::vector<Ref<CharacterJoint>>& joints) {
    Impl& s = *impl_;
    ++s.step;
    if (s.step == 0) ++s.step;

    // Each body's solid parts, in creation order; scenery goes in as it is.
    s.stepBodies.clear();
    std::size_t live = 0;
    for (const auto& ref : bodies)
        if (Rigidbody* b = ref.Get())
            b->solverSlot_ = b->gameObject()->activeInHierarchy() ? static_cast<int>(live++) : -1;
    if (s.partsByBody.size() < live) s.partsByBody.resize(live);
    for (std::size_t i = 0; i < live; ++i) s.partsByBody[i].clear();
    for (const Part& part : parts) {
        if (part.collider->isTrigger()) continue;
        if (!part.body) {
            s.SyncScenery(part, masks);
            continue;
        }
        if (part.collider->IsMesh()) continue;
        if (part.body->solverSlot_ >= 0) s.partsByBody[part.body->solverSlot_].push_back(&part);
    }
    for (const auto& ref : bodies) {
        Rigidbody* b = ref.Get();
        if (!b) continue;
        if (b->solverSlot_ >= 0) s.SyncBody(b, s.partsByBody[b->solverSlot_], gravity, masks, dt);
    }
    for (const auto& ref : joints)
        if (CharacterJoint* j = ref.Get(); j && j->gameObject()->activeInHierarchy()) s.SyncJoint(j);

    // What this step did not see leaves the solver: joints first, as they hold bodies.
    for (auto it = s.joints.begin(); it != s.joints.end();) {
        if (it->second->seen == s.step) {
            ++it;
            continue;
        }
        s.world.removeConstraint(it->second->constraint.get());
        it = s.joints.erase(it);
    }
    for (auto* table : {&s.bodies, &s.scenery})
        for (auto it = table->begin(); it != table->end();) {
            if (it->second->seen == s.step) {
                ++it;
                continue;
            }
            s.Leave(*it->second);
            for (auto& at : s.recordAt)
                if (at.second == it->second.get()) at = {0, nullptr};
            it = table->erase(it);
        }

    // A joint reaches its limit within a step and is held there from the next: a world with joints
    // takes its step in a few equal parts, so that what a blow carries past a limit stays small.
    // The parts are a power of two, so they add up to the step exactly.
    if (dt > 0.0f && s.joints.empty())
        s.world.stepSimulation(dt, 0, dt);
    else if (dt > 0.0f)
        s.world.stepSimulation(dt, kJointParts, dt / kJointParts);

    // Parents first, so that a child's pose is not moved again by its parent's; bodies at one depth
    // keep their order (the list is in creation order).
    const auto shallower = [](const auto& x, const auto& y) { return x.second->depth < y.second->depth; };
    if (!std::is_sorted(s.stepBodies.begin(), s.stepBodies.end(), shallower))
        std::stable_sort(s.stepBodies.begin(), s.stepBodies.end(), shallower);
    for (auto& [b, r] : s.stepBodies) s.WriteBack(b, *r);
    s.FindTouches();
}

const std::vector<Solver::Touch>& Solver::Touches() const {
    return impl_->touches;
}

std::shared_ptr<const Solver::MeshData> Solver::BuildMesh(const std::vector<Vector3>& vertices,
                                                          const std::vector<int>& triangles) {
    auto data = std::make_shared<MeshData>();
    data->vertices.reserve(vertices.size());
    for (const Vector3& v : vertices) data->vertices.push_back(Bt(v));
    data->triangles = triangles;
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles.size() / 3), data->triangles.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(data->vertices.size()), data->vertices.front().m_floats, static_cast<int>(sizeof(btVector3)));
    data->shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    return data;
}

namespace {

// The mesh where its object places it now, scaled as the object is.
struct PlacedMesh {
    btScaledBvhTriangleMeshShape shape;
    btCollisionObject object;
    PlacedMesh(const MeshCollider& mesh, const Solver::MeshData& data)
        : shape(data.shape.get(), Bt(mesh.transform()->lossyScale())) {
        object.setCollisionShape(&shape);
        object.setWorldTransform(btTransform(Bt(mesh.transform()->rotation()), Bt(mesh.transform()->position())));
    }
};

}  // namespace

std::optional<ShapeHit> Solver::CastMesh(const MeshCollider& mesh, Vector3 origin, Vector3 direction, float maxDistance,
                                         float castRadius) {
    const auto data = mesh.Data();
    if (!data || !Finite(origin) || !Finite(direction)) return std::nullopt;
    PlacedMesh placed(mesh, *data);
    // A very long cast is cut where the solver's numbers still hold.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = Bt(origin), to = Bt(origin + direction * reach);
    ShapeHit hit;
    if (castRadius <= 0.0f) {
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &placed.object, &placed.shape,
                                        placed.object.getWorldTransform(), result);
        if (!result.hasHit()) return std::nullopt;
        hit.distance = result.m_closestHitFraction * reach;
        hit.point = Host3(result.m_hitPointWorld);
        hit.normal = Host3(result.m_hitNormalWorld.normalized());
        return hit;
    }
    btSphereShape ball(castRadius);
    btCollisionWorld::ClosestConvexResultCallback result(from, to);
    btCollisionWorld::objectQuerySingle(&ball, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &placed.object, &placed.shape,
                                        placed.object.getWorldTransform(), result, 0.0f);
    if (!result.hasHit()) return std::nullopt;
    hit.distance = result.m_closestHitFraction * reach;
    hit.point = Host3(result.m_hitPointWorld);
    hit.normal = Host3(result.m_hitNormalWorld.normalized());
    return hit;
}

bool Solver::MeshBounds(const MeshCollider& mesh, Vector3& lo, Vector3& hi) {
    const auto data = mesh.Data();
    const Transform* t = mesh.transform();
    if (!data || !Finite(t->position()) || !Finite(t->rotation()) || !Finite(t->lossyScale())) return false;
    PlacedMesh placed(mesh, *data);
    btVector3 min, max;
    placed.shape.getAabb(placed.object.getWorldTransform(), min, max);
    lo = Host3(min);
    hi = Host3(max);
    return Finite(lo) && Finite(hi);
}

bool Solver::OverlapsMesh(const MeshCollider& mesh, const WorldShape& probe) {
    const auto data = mesh.Data();
    if (!data || probe.IsEmpty() || !Shapes::IsFinite(probe)) return false;
    PlacedMesh placed(mesh, *data);
    const PartForm form = FormOf(probe, Vector3::zero(), Quaternion::identity(), {});
    const auto shape = MakeShape(form);
    btCollisionObject object;
    object.setCollisionShape(shape.get());
    object.setWorldTransform(form.local);
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool touched = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= 0.0f) touched = true;
            return 0;
        }
    } touch;
    // The pair test needs a world to dispatch in; the queries share one that holds nothing.
    struct QueryWorld {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher{&config};
        btDbvtBroadphase broadphase;
        btCollisionWorld world{&dispatcher, &broadphase, &config};
    };
    static QueryWorld query;
    query.world.contactPairTest(&object, &placed.object, touch);
    return touch.touched;
}

}  // namespace Host
