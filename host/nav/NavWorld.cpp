/*
 * Keeps one navigation mesh, its query object and its crowd in step with the registered geometry,
 * obstacles and agents. Registration only records changes; EnsureBuilt applies them, either by
 * replacing everything through RebuildAll or by rebuilding the tiles around changed obstacles in
 * place. Update runs it first on each frame, then steps the crowd between the agents' before and
 * after calls. The mesh must outlive the query and crowd that point into it, which sets the order
 * of teardown.
 */
#include "host/nav/NavWorld.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>

#include "host/base/Log.h"
#include "host/loop/EngineLocal.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshGeometry.h"
#include "host/nav/NavMeshObstacle.h"
#include "host/object/GameObject.h"

namespace Host {

namespace {
constexpr int kMaxAgents = 1024;
constexpr float kMaxAgentRadius = 2.0f;
constexpr int kMaxQueryNodes = 4096;

// The state goes with its host: components that leave during shutdown find none.
EngineLocal<NavWorld> g_world;

// Drops dead references along with `gone`; passing null drops the dead ones alone.
template <typename T>
void Prune(std::vector<Ref<T>>& list, const T* gone) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.Get() == gone; }),
               list.end());
}
}  // namespace

void NavWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}
void NavWorld::CrowdDeleter::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

NavWorld* NavWorld::Current() {
    return g_world.Get();
}

NavWorld* NavWorld::Existing() {
    return g_world.Peek();
}

NavWorld::NavWorld(EngineContext& engine) : engine_(engine) {
    slotMasks_.assign(DT_CROWD_MAX_QUERY_FILTER_TYPE, std::nullopt);
    // All bits set: slot 0 is the filter for every area, and FilterSlot falls back to it.
    slotMasks_[0] = -1;
    hook_ = engine_.loop().AddHook(LoopPhase::Update, kNavigationHookOrder, [this] { Update(); });
}

NavWorld::~NavWorld() {
    // The hook captures `this`, so it must not stay in a loop that is still running.
    if (!engine_.IsShutDown()) engine_.loop().RemoveHook(hook_);
}

// Pruning first keeps an object that is added twice from being listed, and collected, twice.
void NavWorld::Add(NavMeshGeometry& geometry) {
    Prune<NavMeshGeometry>(geometry_, &geometry);
    geometry_.emplace_back(&geometry);
    meshDirty_ = true;
}

void NavWorld::Remove(NavMeshGeometry& geometry) {
    Prune<NavMeshGeometry>(geometry_, &geometry);
    meshDirty_ = true;
}

void NavWorld::Add(NavMeshObstacle& obstacle) {
    Remove(obstacle);
    obstacles_.push_back({Ref<NavMeshObstacle>(&obstacle), std::nullopt});
}

void NavWorld::Remove(NavMeshObstacle& obstacle) {
    for (auto it = obstacles_.begin(); it != obstacles_.end();) {
        if (it->obstacle.Get() == &obstacle || !it->obstacle) {
            // The carved box is queued before the entry goes; without it the hole would stay in
            // the mesh with nothing left to say where it was.
            if (it->applied) dirtyBoxes_.emplace_back(it->applied->boundsMin(), it->applied->boundsMax());
            it = obstacles_.erase(it);
        } else {
            ++it;
        }
    }
}

void NavWorld::Add(NavMeshAgent& agent) {
    Prune<NavMeshAgent>(agents_, &agent);
    agents_.emplace_back(&agent);
}

void NavWorld::Remove(NavMeshAgent& agent) {
    Prune<NavMeshAgent>(agents_, &agent);
}

std::vector<NavCarve> NavWorld::CurrentCarves() const {
    std::vector<NavCarve> carves;
    for (const ObstacleEntry& e : obstacles_)
        if (e.applied) carves.push_back(*e.applied);
    return carves;
}

bool NavWorld::EnsureBuilt() {
    if (meshDirty_) {
        // RebuildAll refreshes the obstacles' volumes as well, so the comparison below is not
        // needed after it.
        RebuildAll();
        return mesh_ != nullptr;
    }
    if (!mesh_) return false;
    // Obstacles that appeared, moved or changed shape since they were carved.
    for (ObstacleEntry& e : obstacles_) {
        NavMeshObstacle* o = e.obstacle.Get();
        const bool carves = o && o->Carve(carving_);
        // Skips an obstacle whose volume equals the applied one, or that has none now and had none
        // before. An empty `applied` never equals a volume, so a new obstacle goes on.
        if (carves ? e.applied == carving_ : !e.applied) continue;
        // A moved obstacle queues two boxes: the old place has to be filled in again and the new
        // one cut out.
        if (e.applied) dirtyBoxes_.emplace_back(e.applied->boundsMin(), e.applied->boundsMax());
        if (carves) {
            dirtyBoxes_.emplace_back(carving_.boundsMin(), carving_.boundsMax());
            if (!e.applied) e.applied.emplace();
            // Swapping hands the old footprint's storage to carving_, whose contents the next
            // Carve clears.
            std::swap(*e.applied, carving_);
        } else {
            e.applied.reset();
        }
    }
    if (dirtyBoxes_.empty()) return true;
    // Gathered after the loop, so that a rebuilt tile gets the current volumes of all obstacles,
    // including unchanged ones that overlap it.
    const std::vector<NavCarve> carves = CurrentCarves();
    for (const auto& [lo, hi] : dirtyBoxes_) builder_->RebuildTiles(*mesh_, lo, hi, carves);
    dirtyBoxes_.clear();
    return true;
}

void NavWorld::RebuildAll() {
    // Cleared even if the build yields no mesh, so an empty scene is not rebuilt on every frame.
    meshDirty_ = false;
    dirtyBoxes_.clear();
    NavTriangleSoup soup;
    Prune<NavMeshGeometry>(geometry_, nullptr);
    for (const auto& g : geometry_) g->CollectTriangles(soup);
    // Must come before CurrentCarves below, which reads `applied`.
    for (ObstacleEntry& e : obstacles_) e.applied = e.obstacle ? e.obstacle->Carve() : std::nullopt;

    // Crowd and query hold plain pointers to the mesh, so they are released before it.
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    builder_ = std::make_unique<NavMeshBuilder>(settings_, std::move(soup));
    mesh_ = builder_->Build(CurrentCarves());
    if (mesh_) {
        query_.reset(dtAllocNavMeshQuery());
        // On failure the mesh goes too: callers take a mesh to mean that query() can be used.
        if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kMaxQueryNodes))) {
            Log::Error("Cannot create the navigation mesh queries");
            query_.reset();
            mesh_.reset();
        }
    }
    // Called without a mesh as well, because the agents' indices into the old crowd must be
    // cleared.
    ResetCrowd();
}

void NavWorld::ResetCrowd() {
    for (auto& a : agents_)
        if (a) a->crowdIndex_ = -1;
    if (!mesh_) return;
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_.get())) {
        Log::Error("Cannot create the navigation crowd");
        crowd_.reset();
        return;
    }
    // Avoidance qualities low, medium, good and high, as slots 0-3.
    static constexpr unsigned char kDivs[4] = {5, 5, 7, 7}, kRings[4] = {2, 2, 2, 3}, kDepth[4] = {1, 2, 3, 3};
    // Starts from the crowd's own defaults in slot 0 and changes four fields; the rest are shared
    // by all four qualities.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = kDivs[i];
        params.adaptiveRings = kRings[i];
        params.adaptiveDepth = kDepth[i];
        crowd_->setObstacleAvoidanceParams(i, &params);
    }
    for (int i = 0; i < DT_CROWD_MAX_QUERY_FILTER_TYPE; ++i)
        SetFilterMask(*crowd_->getEditableFilter(i), slotMasks_[i].value_or(0));
    Prune<NavMeshAgent>(agents_, nullptr);
    // Loops over a copy, so a change to agents_ during Rejoin cannot invalidate the iteration.
    for (auto& a : std::vector<Ref<NavMeshAgent>>(agents_))
        if (a) a->Rejoin();
}

void NavWorld::SetFilterMask(dtQueryFilter& filter, int areaMask) {
    // Bit i selects area i: mask 5 lets through areas 0 and 2, and -1 becomes 0xffff, all sixteen.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
}

int NavWorld::FilterSlot(int areaMask) {
    for (int i = 0; i < static_cast<int>(slotMasks_.size()); ++i)
        if (slotMasks_[i] == areaMask) return i;
    // Slot 0 stays "every area"; others are reused once no agent holds them.
    for (int i = 1; i < static_cast<int>(slotMasks_.size()); ++i) {
        // A slot counts as held only by agents that are in the crowd, whose index is 0 or more.
        const bool used = std::any_of(agents_.begin(), agents_.end(), [&](const Ref<NavMeshAgent>& a) {
            return a && a->crowdIndex_ >= 0 && a->filterSlot_ == i;
        });
        if (used) continue;
        slotMasks_[i] = areaMask;
        // Without a crowd the mask is just remembered; ResetCrowd writes the stored masks into the
        // next one.
        if (crowd_) SetFilterMask(*crowd_->getEditableFilter(i), areaMask);
        return i;
    }
    Log::Warning("More than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                 " different agent area masks are in use; an agent walks every area");
    return 0;
}

Vector3 NavWorld::PointExtents() const {
    // The default radius of 0.5 and height of 2 allow 1 metre sideways and 2 metres up or down.
    return {settings_.agentRadius * 2.0f, settings_.agentHeight, settings_.agentRadius * 2.0f};
}

bool NavWorld::FindNearest(Vector3 p, Vector3 halfExtents, const dtQueryFilter& filter, dtPolyRef& ref,
                           Vector3& point) const {
    ref = 0;
    if (!query_) return false;
    const float c[3] = {p.x, p.y, p.z}, e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float out[3];
    // Detour reports success with a zero reference when no polygon is in reach, so both are
    // tested.
    if (dtStatusFailed(query_->findNearestPoly(c, e, &filter, &ref, out)) || !ref) return false;
    point = {out[0], out[1], out[2]};
    return true;
}

void NavWorld::Update() {
    EnsureBuilt();
    // Tested after EnsureBuilt, which may have replaced or dropped the crowd.
    if (!crowd_) return;
    const float dt = engine_.time().deltaTime;
    Prune<NavMeshAgent>(agents_, nullptr);
    // Both loops use this copy, so agents may register or leave during the calls; each reference
    // is tested again in case its agent is gone.
    updating_.assign(agents_.begin(), agents_.end());
    for (const auto& a : updating_)
        if (a) a->BeforeCrowdUpdate();
    // With no time elapsed the crowd stands still, but the agents still get both calls.
    if (dt > 0.0f) crowd_->update(dt, nullptr);
    for (const auto& a : updating_)
        if (a) a->AfterCrowdUpdate(dt);
    updating_.clear();
}

}  // namespace Host
