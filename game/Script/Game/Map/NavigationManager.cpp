/*
 * Runs a fixed pool of arrows along navigation-mesh paths from the hero to a chosen target. A
 * start request goes through a routine that waits one frame, stores the target and primes the
 * queue timer; from then on Update sends a queue whenever the interval has passed and takes
 * finished arrows back. Each queue computes its path anew from the current positions, so later
 * queues follow a hero or target that has moved. The pool entries' isActive flag ties the steps
 * together: sending sets it, and collecting, recycling, hiding or resetting clears it.
 */
#include "game/Script/Game/Map/NavigationManager.h"

#include <cfloat>
#include <cmath>
#include <exception>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/ResourceBehavicour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Format.h"
#include "host/loop/Time.h"
#include "host/nav/NavMesh.h"
#include "host/nav/NavMeshHit.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"

namespace PatchNo = Brask::HotFix::PatchNo;

// As the initialiser of a static member this may name private members, which _penetrationBuffer
// and reflection_ itself need.
const Host::TypeRegistration NavigationManager::reflection_ =
    Host::RegisterType<NavigationManager>("NavigationManager")
        .Base<Host::Behaviour>()
        .Field("_arrowPrefab", &NavigationManager::_arrowPrefab)
        .Field("_arrowColor", &NavigationManager::_arrowColor)
        .Field("_arrowScale", &NavigationManager::_arrowScale)
        .Field("_enableScaleAnimation", &NavigationManager::_enableScaleAnimation)
        .Field("_maxArrows", &NavigationManager::_maxArrows)
        .Field("_arrowHeight", &NavigationManager::_arrowHeight)
        .Field("_arrowQueueSize", &NavigationManager::_arrowQueueSize)
        .Field("_queueArrowSpacing", &NavigationManager::_queueArrowSpacing)
        .Field("_arrowMoveSpeed", &NavigationManager::_arrowMoveSpeed)
        .Field("_queueInterval", &NavigationManager::_queueInterval)
        .Field("_appearDuration", &NavigationManager::_appearDuration)
        .Field("_disappearDuration", &NavigationManager::_disappearDuration)
        .Field("_penetrationBuffer", &NavigationManager::_penetrationBuffer, Host::Visibility::Private);

namespace {
// The substitute ends: radii in metres, tried in order, each in eight directions 45 degrees apart.
constexpr float kSubstituteRadii[] = {0.5f, 1.0f, 1.5f, 2.0f, 3.0f};
constexpr int kSubstituteDirections = 8;
// How far from a candidate a mesh point may lie.
constexpr float kSampleDistance = 1.0f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

// --- Creation and the pool --------------------------------------------------------------------------

void NavigationManager::Awake() {
    // The hero is looked up here and not again, so the map must already hold its player. If it
    // doesn't, _player and _playerAgent stay null, and UpdateArrowPath returns before it computes
    // anything.
    MapManager* map = MapManager::I();
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    _player = hero ? hero->transform() : nullptr;
    ::Unit* unit = hero ? hero->Unit() : nullptr;
    _playerAgent = unit ? unit->agent.Get() : nullptr;
    InitializeArrowPool();
}

// Without a prefab the pool stays empty, and GetAvailableArrow then has nothing to hand out.
void NavigationManager::InitializeArrowPool() {
    if (_arrowPrefab)
        for (int i = 0; i < _maxArrows; ++i) {
            Host::GameObject* copy = Host::Instantiate(*_arrowPrefab, {.parent = transform()});
            // A failed copy ends the building; the pool works on with the arrows made so far.
            if (!copy) break;
            copy->SetName(Host::Format("Arrow_{0:D2}", i));
            copy->SetActive(false);
            NavigationArrow* arrow = copy->GetComponent<NavigationArrow>();
            // A prefab that lacks the component gets one here, because an entry without it can't
            // be sent out or collected.
            if (!arrow) arrow = copy->AddComponent<NavigationArrow>();
            _arrows.push_back({copy, arrow, {}, false});
        }
    ApplyAppearanceSettings();
}

void NavigationManager::ApplyAppearanceSettings() {
    for (ArrowData& a : _arrows)
        if (NavigationArrow* arrow = a.navigationArrow.Get()) {
            arrow->SetArrowColor(_arrowColor);
            arrow->SetArrowScale(_arrowScale);
            arrow->SetScaleAnimation(_enableScaleAnimation);
        }
}

void NavigationManager::SetArrowColor(float r, float g, float b, float a) {
    _arrowColor = Host::Color(r, g, b, a);
    for (ArrowData& data : _arrows)
        if (NavigationArrow* arrow = data.navigationArrow.Get()) arrow->SetArrowColor(_arrowColor);
}

void NavigationManager::SetArrowScale(float scale) {
    _arrowScale = scale;
    for (ArrowData& data : _arrows)
        if (NavigationArrow* arrow = data.navigationArrow.Get()) arrow->SetArrowScale(scale);
}

void NavigationManager::SetScaleAnimation(bool enable) {
    _enableScaleAnimation = enable;
    for (ArrowData& data : _arrows)
        if (NavigationArrow* arrow = data.navigationArrow.Get()) arrow->SetScaleAnimation(enable);
}

// Only switches the objects off and frees the entries. ResetAllArrows also resets each arrow's own
// state, which a new start needs.
void NavigationManager::HideAllArrows() {
    for (ArrowData& a : _arrows) {
        if (Host::GameObject* g = a.gameObject.Get()) g->SetActive(false);
        a.isActive = false;
    }
}

void NavigationManager::ResetAllArrows() {
    for (ArrowData& a : _arrows) {
        a.isActive = false;
        if (Host::GameObject* g = a.gameObject.Get()) g->SetActive(false);
        if (NavigationArrow* arrow = a.navigationArrow.Get()) arrow->ResetArrow();
    }
}

// --- Starting and stopping ----------------------------------------------------------------------------

bool NavigationManager::StartCoroutineSafely(Host::Routine routine) {
    // On an inactive object the routine is given up before the code after its first yield can run,
    // so the target and flags keep their values.
    if (!gameObject()->activeInHierarchy()) {
        Qor::D::Warning("NavigationManager: 无法启动协程，GameObject处于非激活状态");
        return false;
    }
    StartCoroutine(std::move(routine));
    return true;
}

void NavigationManager::StartNavigation(Host::GameObject* target) {
    BRASK_PATCH_HOOK_VOID(PatchNo::NavigationManager_StartNavigation);
    StartCoroutineSafely(StartNavigationRoutine(target ? target->transform() : nullptr));
}

// The target is held as a Ref because the body goes on one frame after the call. It is read again
// after the wait, so a target gone by then takes the branch that hides the arrows. With two starts
// in one frame, the routine that resumes last decides the target.
Host::Routine NavigationManager::StartNavigationRoutine(Host::Ref<Host::Transform> target) {
    co_yield nullptr;
    _currentTarget = target;
    _isNavigationActive = target.Get() != nullptr;
    if (target.Get()) {
        // Arrows still out toward the former target go back to the pool first, so the new route
        // begins with every entry free.
        ResetAllArrows();
        UpdateArrowPath();
        co_return;
    }
    Qor::D::Log("阻挡 导航目标为空，停止导航。");
    HideAllArrows();
}

void NavigationManager::UpdateArrowPath() {
    Host::Transform* player = _player.Get();
    Host::Transform* target = _currentTarget.Get();
    // The agent is only tested for presence; the path itself starts from the hero's transform.
    if (!player || !target || !_playerAgent.Get()) return;
    std::vector<Host::Vector3> points;
    // A failure here ends the navigation altogether, while a failure in SendArrowQueue only skips
    // that one queue.
    if (!CalculatePathSafely(player->position(), target->position(), points)) {
        Qor::D::Warning("无法计算路径，停止导航");
        StopNavigation();
        return;
    }
    _currentPathPoints = std::move(points);
    _isQueueActive = true;
    // Setting the timer back by one interval makes the first queue due at once: at time 20 with an
    // interval of 3 it becomes 17, and 20 - 17 already meets the test in UpdateArrowQueue.
    _lastQueueTime = Host::Time::time() - _queueInterval;
}

void NavigationManager::StopNavigation() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NavigationManager_StopNavigation);
    HideAllArrows();
    _currentTarget = nullptr;
    _currentPathPoints.reset();
    _isNavigationActive = false;
    _isQueueActive = false;
    Qor::D::Log("停止导航");
}

// The missing hero is checked here so that it gets its own log line; FindNearestResource would
// return null for that case as well as for no match. When nothing is found, a navigation already
// running goes on unchanged.
void NavigationManager::StartNavigationToResource(Brask::GameEnum::ResourceId id) {
    BRASK_PATCH_HOOK_VOID(PatchNo::NavigationManager_StartNavigationToResource, id);
    MapManager* map = MapManager::I();
    if (!map || !map->player.Get()) {
        Qor::D::Warning("无法找到玩家引用");
        return;
    }
    if (ResourceBehavicour* found = FindNearestResource(id)) {
        StartNavigation(found->gameObject());
        return;
    }
    Qor::D::Warning("未找到类型为 {0} 的资源", id);
}

void NavigationManager::StartNavigationToUnit(int unitId) {
    BRASK_PATCH_HOOK_VOID(PatchNo::NavigationManager_StartNavigationToUnit, unitId);
    if (::Unit* found = FindUnitById(unitId)) {
        StartNavigation(found->gameObject());
        return;
    }
    Qor::D::Warning("未找到ID为 {0} 的单位", unitId);
}

// Nearest means straight-line distance, not length of path. The comparison is strict, so on a tie
// the first one found stays: distances 7, 4 and 4 give the second resource. Null means no hero or
// no hittable match.
ResourceBehavicour* NavigationManager::FindNearestResource(Brask::GameEnum::ResourceId id) {
    BRASK_PATCH_HOOK(PatchNo::NavigationManager_FindNearestResource, ResourceBehavicour*, id);
    MapManager* map = MapManager::I();
    PlayerBehaviour* hero = map ? map->player.Get() : nullptr;
    if (!hero) return nullptr;
    const Host::Vector3 here = hero->transform()->position();
    ResourceBehavicour* nearest = nullptr;
    float best = FLT_MAX;
    for (ResourceBehavicour* r : gameObject()->world().FindObjectsOfType<ResourceBehavicour>()) {
        if (r->ResourceId() != id || !r->IsHittable(hero->Unit())) continue;
        const float d = Host::Vector3::Distance(here, r->transform()->position());
        if (d < best) {
            best = d;
            nearest = r;
        }
    }
    return nearest;
}

// Scans the world's units on each call, so it suits a single request better than a call per frame.
Unit* NavigationManager::FindUnitById(int unitId, std::optional<Brask::GameEnum::UnitType> unitType) {
    for (::Unit* u : gameObject()->world().FindObjectsOfType<::Unit>())
        if (u->ID() == unitId && (!unitType || u->unitType == *unitType)) return u;
    return nullptr;
}

// --- The queues ---------------------------------------------------------------------------------------

void NavigationManager::Update() {
    if (_isNavigationActive && _player.Get() && _currentTarget.Get()) UpdateArrowQueue();
}

void NavigationManager::UpdateArrowQueue() {
    const float now = Host::Time::time();
    // The test compares with the time of the last sending, so a long frame sends one queue and
    // doesn't catch up: last 10, interval 3 and a frame at 19.5 give one queue, and the next is
    // due from 22.5.
    if (now - _lastQueueTime >= _queueInterval) {
        SendArrowQueue();
        // The time is taken even when the sending failed, so an unreachable target is tried again
        // after a full interval and not in every frame.
        _lastQueueTime = now;
    }
    // Collecting comes after sending, so an arrow that has just finished can still be marked
    // active while a queue goes out; GetAvailableArrow finds such arrows by their finished
    // animation.
    for (ArrowData& a : _arrows) {
        NavigationArrow* arrow = a.navigationArrow.Get();
        if (!a.isActive || !arrow || !arrow->IsAnimationComplete()) continue;
        a.isActive = false;
        if (Host::GameObject* g = a.gameObject.Get()) g->SetActive(false);
    }
}

void NavigationManager::SendArrowQueue() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NavigationManager_SendArrowQueue);
    Host::Transform* player = _player.Get();
    Host::Transform* target = _currentTarget.Get();
    if (!player || !target) return;
    // A path of one point gives an arrow nowhere to run, so at least two are required.
    // _queuePoints is refilled for each queue and its storage reused.
    if (!CalculatePathSafely(player->position(), target->position(), _queuePoints) || _queuePoints.size() < 2) {
        Qor::D::Warning("无法计算当前路径，跳过队列发送");
        return;
    }
    for (int i = 0; i < _arrowQueueSize; ++i) {
        // The entry comes back still marked free, so isActive has to be set before the next turn
        // of the loop, or the same arrow would be handed out again.
        ArrowData* data = GetAvailableArrow();
        NavigationArrow* arrow = data ? data->navigationArrow.Get() : nullptr;
        if (!arrow) {
            Qor::D::Warning("无法获取可用箭头，队列位置={0}", i);
            continue;
        }
        data->isActive = true;
        if (Host::GameObject* g = data->gameObject.Get()) g->SetActive(true);
        arrow->SetMoveSpeed(_arrowMoveSpeed);
        arrow->SetAppearDuration(_appearDuration);
        arrow->SetDisappearDuration(_disappearDuration);
        // Spacing divided by speed is the time an arrow needs to cover the gap. With spacing 2 and
        // speed 5 that is 0.4 seconds, so i = 0, 1 and 2 get 0, 0.4 and 0.8. The speed must not be
        // zero.
        arrow->StartMove(_queuePoints, _queueArrowSpacing / _arrowMoveSpeed * static_cast<float>(i), _arrowHeight);
    }
}

// Prefers a free entry, then the first one whose animation has finished, and last the front entry,
// whose run is cut short. The pointer points into _arrows, so it holds only while the pool isn't
// resized.
NavigationManager::ArrowData* NavigationManager::GetAvailableArrow() {
    BRASK_PATCH_HOOK(PatchNo::NavigationManager_GetAvailableArrow, ArrowData*);
    for (ArrowData& a : _arrows)
        if (!a.isActive) return &a;
    if (_arrows.empty()) return nullptr;
    ArrowData* recycled = &_arrows.front();
    for (ArrowData& a : _arrows)
        if (NavigationArrow* arrow = a.navigationArrow.Get(); arrow && arrow->IsAnimationComplete()) {
            recycled = &a;
            break;
        }
    // A recycled arrow is reset and switched off before it is handed out, so the caller gets it in
    // the same state as a free one.
    if (NavigationArrow* arrow = recycled->navigationArrow.Get()) arrow->ResetArrow();
    recycled->isActive = false;
    if (Host::GameObject* g = recycled->gameObject.Get()) g->SetActive(false);
    return recycled;
}

// --- The path -----------------------------------------------------------------------------------------

bool NavigationManager::CalculatePathSafely(Host::Vector3 start, Host::Vector3 end,
                                            std::vector<Host::Vector3>& points) {
    BRASK_PATCH_HOOK(PatchNo::NavigationManager_CalculatePathSafely, bool);
    points.clear();
    try {
        // _path is one object reused by every calculation, so its corners are copied out before
        // returning. A path reported as found but without corners counts as none.
        if (Host::NavMesh::CalculatePath(start, end, Host::NavMesh::AllAreas, _path) && !_path.corners().empty()) {
            points = _path.corners();
            return true;
        }
        // The smallest radius is tried first, which keeps the substitute close to the target. An
        // unreachable target costs up to 5 × 8 = 40 candidates, each with a mesh query and perhaps
        // a path.
        for (float r : kSubstituteRadii)
            for (int k = 0; k < kSubstituteDirections; ++k) {
                // Steps of 45 degrees turned into radians: k = 2 gives 90 degrees, so with r = 1
                // the candidate lies one metre along z from the end, at the end's own height.
                const float angle = static_cast<float>(k) * 45.0f * kPi / 180.0f;
                const Host::Vector3 candidate(end.x + r * std::cos(angle), end.y, end.z + r * std::sin(angle));
                Host::NavMeshHit hit;
                if (!Host::NavMesh::SamplePosition(candidate, hit, kSampleDistance, Host::NavMesh::AllAreas)) continue;
                if (!Host::NavMesh::CalculatePath(start, hit.position, Host::NavMesh::AllAreas, _path) ||
                    _path.corners().empty())
                    continue;
                points = _path.corners();
                // The last corner moves onto the line between the mesh point and the target. With
                // the end at (10, 0, 0), the mesh point at (8, 0, 0) and a buffer of 0.5, the
                // direction is (1, 0, 0) and the corner becomes (9.5, 0, 0). It can therefore lie
                // off the mesh. A direct path keeps its own last corner.
                points.back() = end - (end - hit.position).Normalized() * _penetrationBuffer;
                return true;
            }
        Qor::D::Warning("[NavigationManager] 无法找到有效的替代路径");
    } catch (const std::exception& e) {
        Qor::D::Error(std::string("[NavigationManager] 路径计算异常: ") + e.what());
    }
    // Reached after a fruitless search and after an exception alike; clearing again drops whatever
    // had been copied when the exception struck.
    points.clear();
    return false;
}
