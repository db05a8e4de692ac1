/*
 * Keeps a component and its agent in Detour's crowd in step, linked by crowdIndex_. Setters push
 * parameters to the crowd, and SetDestination stores a mesh point that RequestTarget hands over
 * for planning. Around a crowd step, BeforeCrowdUpdate feeds outside moves of the object in, and
 * AfterCrowdUpdate writes position and facing back and decides on arrival. The flags hasPath_,
 * arrived_ and isStopped_ outlive a stay in the crowd, so Rejoin can take up an unfinished path
 * again.
 */
#include "host/nav/NavMeshAgent.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "host/base/Log.h"
#include "host/base/Quaternion.h"
#include "host/nav/NavWorld.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"

namespace Host {

namespace {
// Statics in one source file are initialised in order, so the enum is registered before the type
// below that has a field of it.
const EnumRegistration kAvoidance = RegisterEnum<ObstacleAvoidanceType>("Host.ObstacleAvoidanceType");

// Closer than this to the destination counts as there, so an agent with no stopping distance
// does not creep towards the point for ever as the crowd slows it.
constexpr float kArrivalSlack = 0.05f;
// Moves of the object by others smaller than this are rounding, not moves.
constexpr float kMovedEpsilon = 1e-4f;

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}
}  // namespace

// Loaded values go straight into the fields without passing the setters, so AfterLoad applies them
// as a whole.
const TypeRegistration NavMeshAgent::reflection_ =
    RegisterType<NavMeshAgent>("Host.NavMeshAgent")
        .Base<Behaviour>()
        .Module("Host")
        .Field("speed", &NavMeshAgent::speed_, Visibility::Private)
        .Field("acceleration", &NavMeshAgent::acceleration_, Visibility::Private)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed_, Visibility::Private)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance_, Visibility::Private)
        .Field("radius", &NavMeshAgent::radius_, Visibility::Private)
        .Field("height", &NavMeshAgent::height_, Visibility::Private)
        .Field("baseOffset", &NavMeshAgent::baseOffset_, Visibility::Private)
        .Field("areaMask", &NavMeshAgent::areaMask_, Visibility::Private)
        .Field("obstacleAvoidanceType", &NavMeshAgent::avoidance_, Visibility::Private)
        .AfterLoad(&NavMeshAgent::AfterLoad);

void NavMeshAgent::SetSpeed(float v) {
    speed_ = v;
    ApplyParameters();
}

void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = v;
    ApplyParameters();
}

void NavMeshAgent::SetRadius(float v) {
    radius_ = v;
    ApplyParameters();
}

void NavMeshAgent::SetHeight(float v) {
    height_ = v;
    ApplyParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType t) {
    avoidance_ = t;
    ApplyParameters();
}

void NavMeshAgent::SetAreaMask(int mask) {
    // ApplyParameters comes first because it picks the filter slot for the new mask, and
    // RequestTarget searches with that slot.
    areaMask_ = mask;
    ApplyParameters();
    // The current path may cross areas the agent may no longer walk, or miss ones it now may.
    if (hasPath_ && !arrived_ && !isStopped_) RequestTarget();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // Stored before the crowd check, so a stop set while off the mesh still holds once the agent
    // is placed.
    isStopped_ = stopped;
    NavWorld* w = Joined();
    if (!w) return;
    if (stopped)
        w->crowd()->resetMoveTarget(crowdIndex_);
    else if (hasPath_ && !arrived_)
        RequestTarget();
}

// The gate for touching the crowd: it needs a valid index, a navigation state and a crowd, so
// callers may use crowdIndex_ without further checks.
NavWorld* NavMeshAgent::Joined() const {
    NavWorld* w = NavWorld::Existing();
    return isOnNavMesh() && w && w->crowd() ? w : nullptr;
}

// Undoes the base offset: an object at height 5 with an offset of 1 stands on the mesh at height
// 4.
Vector3 NavMeshAgent::MeshPosition() const {
    return transform()->position() - Vector3{0, baseOffset_, 0};
}

Vector3 NavMeshAgent::destination() const {
    return hasPath_ ? destination_ : MeshPosition();
}

Vector3 NavMeshAgent::velocity() const {
    NavWorld* w = Joined();
    if (!w) return Vector3::zero();
    return V(w->crowd()->getAgent(crowdIndex_)->vel);
}

void NavMeshAgent::SetVelocity(Vector3 v) {
    NavWorld* w = Joined();
    if (!w) return;
    dtCrowdAgent* ag = w->crowd()->getEditableAgent(crowdIndex_);
    // nvel is the velocity the crowd accelerates vel towards. Setting both keeps them in agreement
    // until the next crowd step works out its own.
    dtVset(ag->vel, v.x, v.y, v.z);
    dtVset(ag->nvel, v.x, v.y, v.z);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    NavWorld* w = Joined();
    const Vector3 here = MeshPosition();
    if (arrived_ || !w) return Vector3::Distance(here, destination_);
    const dtCrowdAgent* ag = w->crowd()->getAgent(crowdIndex_);
    // While a target is still being planned there are no usable corners for it, so the straight
    // line stands in.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return Vector3::Distance(V(ag->npos), destination_);
    // Adds up the legs from corner to corner. With legs of 3 and 4 and a last corner that is not
    // the path's end but 5 short of the target, the result is 12.
    float total = 0.0f;
    Vector3 at = V(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = V(&ag->cornerVerts[i * 3]);
        total += Vector3::Distance(at, c);
        at = c;
    }
    // The crowd looks a few corners ahead; the rest of the way is at least the straight line.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) total += Vector3::Distance(at, V(ag->targetPos));
    return total;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavWorld* w = Joined();
    if (!w) return false;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    // Looks up with the crowd's own filter for this agent, so a point in a forbidden area counts
    // as missing. A failure also drops any earlier path.
    if (!w->FindNearest(target, w->PointExtents(), *w->crowd()->getFilter(filterSlot_), ref, onMesh)) {
        ResetPath();
        return false;
    }
    destination_ = onMesh;
    hasPath_ = true;
    arrived_ = false;
    // A stopped agent only remembers the destination; SetIsStopped(false) requests it later.
    if (!isStopped_) RequestTarget();
    return true;
}

bool NavMeshAgent::RequestTarget() {
    NavWorld* w = Joined();
    if (!w) return false;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    // The polygon is looked up anew on each request, because a stored reference goes stale when
    // its tile is rebuilt. That is why the agent keeps a position and not a reference.
    if (!w->FindNearest(destination_, w->PointExtents(), *w->crowd()->getFilter(filterSlot_), ref, onMesh)) {
        // The destination is no longer reachable ground (carved, or in an area now closed).
        ResetPath();
        return false;
    }
    const float p[3] = {onMesh.x, onMesh.y, onMesh.z};
    return w->crowd()->requestMoveTarget(crowdIndex_, ref, p);
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    arrived_ = false;
    if (NavWorld* w = Joined()) w->crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!isActiveAndEnabled()) return false;
    NavWorld* w = NavWorld::Current();
    if (!w || !w->EnsureBuilt() || !w->crowd()) return false;
    // Uses a filter of its own, since an agent outside the crowd may have no current filter slot.
    // The search comes before LeaveCrowd, so a point off the mesh leaves the agent and its path as
    // they were.
    dtQueryFilter filter;
    NavWorld::SetFilterMask(filter, areaMask_);
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!w->FindNearest(position, w->PointExtents(), filter, ref, onMesh)) return false;
    LeaveCrowd();
    hasPath_ = false;
    arrived_ = false;
    return Place(onMesh);
}

void NavMeshAgent::OnEnable() {
    NavWorld* w = NavWorld::Current();
    if (!w) return;
    // Registered before placing, because Place may trigger the mesh build, and that can already
    // rejoin registered agents.
    w->Add(*this);
    // Without a mesh yet (geometry still to come) the agent is placed once there is one.
    if (!Place(MeshPosition()) && w->EnsureBuilt())
        Log::Warning("[NavMeshAgent] '" + name() + "' is not close enough to the navigation mesh to be placed on it");
}

void NavMeshAgent::OnDisable() {
    // Must come before the removal from NavWorld, while the crowd index is still valid.
    LeaveCrowd();
    hasPath_ = false;
    arrived_ = false;
    if (NavWorld* w = NavWorld::Existing()) w->Remove(*this);
}

void NavMeshAgent::Rejoin() {
    crowdIndex_ = -1;
    if (!isActiveAndEnabled()) return;
    // The path flags were left alone, so an agent that was under way asks for its destination
    // again on the new ground.
    if (Place(MeshPosition()) && hasPath_ && !arrived_ && !isStopped_) RequestTarget();
}

bool NavMeshAgent::Place(Vector3 position) {
    NavWorld* w = NavWorld::Current();
    if (!w || !w->EnsureBuilt() || !w->crowd()) return false;
    // Building the mesh may already have placed this agent.
    if (isOnNavMesh()) LeaveCrowd();
    // The slot has to be chosen before the search below, which reads the filter from it.
    filterSlot_ = w->FilterSlot(areaMask_);
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!w->FindNearest(position, w->PointExtents(), *w->crowd()->getFilter(filterSlot_), ref, onMesh)) return false;
    const float p[3] = {onMesh.x, onMesh.y, onMesh.z};
    dtCrowdAgentParams params{};
    crowdIndex_ = w->crowd()->addAgent(p, &params);
    if (crowdIndex_ < 0) {
        Log::Warning("[NavMeshAgent] '" + name() + "': too many agents; it stays off the mesh");
        return false;
    }
    // Needs the index just assigned, as it does nothing for an agent outside the crowd.
    ApplyParameters();
    const Vector3 placed = V(w->crowd()->getAgent(crowdIndex_)->npos);
    // Recording the written position keeps the next BeforeCrowdUpdate from taking this placement
    // for an outside move.
    written_ = placed + Vector3{0, baseOffset_, 0};
    transform()->SetPosition(written_);
    return true;
}

void NavMeshAgent::LeaveCrowd() {
    // Removal goes first, because Joined returns null once the index is -1.
    if (NavWorld* w = Joined()) w->crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
}

void NavMeshAgent::ApplyParameters() {
    NavWorld* w = Joined();
    if (!w) return;
    const int slot = w->FilterSlot(areaMask_);
    filterSlot_ = slot;
    // Starts from zeros, so with avoidance switched off neither the avoidance nor the separation
    // flag is set, and separationWeight has no effect.
    dtCrowdAgentParams p{};
    // The floors keep zero or negative settings from giving the crowd a body without size, or a
    // negative speed or acceleration.
    p.radius = std::max(radius_, 0.01f);
    p.height = std::max(height_, 0.01f);
    p.maxAcceleration = std::max(acceleration_, 0.0f);
    p.maxSpeed = std::max(speed_, 0.0f);
    // Both ranges grow with the agent: a radius of 0.5 looks 6 m around for neighbours and 15 m
    // ahead for shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (avoidance_ != ObstacleAvoidanceType::NoObstacleAvoidance) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        // The enum keeps 0 for no avoidance while the crowd's quality presets count from 0, so the
        // highest quality, 4, selects preset 3.
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance_) - 1);
    }
    p.queryFilterType = static_cast<unsigned char>(slot);
    w->crowd()->updateAgentParameters(crowdIndex_, &p);
}

void NavMeshAgent::BeforeCrowdUpdate() {
    NavWorld* w = Joined();
    if (!w) return;
    dtCrowd& crowd = *w->crowd();
    dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The ground under it was carved away: stand again on the nearest mesh point.
        Rejoin();
        return;
    }
    // Someone else moved the object (a scripted move, a push): follow along the surface.
    const Vector3 now = transform()->position();
    // Compares squares to spare a root: the limit is 1e-4 m, or 1e-8 squared.
    if ((now - written_).SqrMagnitude() > kMovedEpsilon * kMovedEpsilon) {
        const Vector3 target = now - Vector3{0, baseOffset_, 0};
        const float p[3] = {target.x, target.y, target.z};
        // Slides the corridor along the surface towards the new place and stops at mesh edges, so
        // the agent may end up short of where the object was put.
        if (ag->corridor.movePosition(p, w->query(), crowd.getFilter(filterSlot_))) {
            dtVcopy(ag->npos, ag->corridor.getPos());
            // The cached walls were gathered around the old position, so they are dropped and
            // collected again.
            ag->boundary.reset();
        }
        // Taken over even when the corridor could not move, so the same displacement is not
        // handled twice.
        written_ = now;
    }
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    NavWorld* w = Joined();
    if (!w) return;
    const dtCrowdAgent* ag = w->crowd()->getAgent(crowdIndex_);
    Transform& t = *transform();
    written_ = V(ag->npos) + Vector3{0, baseOffset_, 0};
    t.SetPosition(written_);

    // The vertical part is dropped so that the object stays upright on slopes.
    const Vector3 flat{ag->vel[0], 0.0f, ag->vel[2]};
    // Below about 0.01 m/s the direction is mostly noise, so the facing is kept. At 120 degrees
    // per second, a 0.02 s step turns by at most 2.4 degrees.
    if (flat.SqrMagnitude() > 1e-4f && dt > 0.0f)
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), angularSpeed_ * dt));

    if (!hasPath_ || arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return;
    // Only a path that reaches the destination can arrive; a partial one ends short of it.
    const bool reachesTarget = Vector3::Distance(V(ag->targetPos), destination_) <= kArrivalSlack;
    // The end flag says that the last corner closes the path, so the distance covers the rest of
    // it. A stopping distance of 0 is raised to the 0.05 slack, while 2 stays 2.
    if (reachesTarget && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
        remainingDistance() <= std::max(stoppingDistance_, kArrivalSlack)) {
        // hasPath_ stays true after arrival. arrived_ is what keeps later calls from requesting
        // the target again.
        arrived_ = true;
        w->crowd()->resetMoveTarget(crowdIndex_);
    }
}

}  // namespace Host
