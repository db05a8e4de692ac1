// NavigationManager: shows the way to a target with queues of guide arrows running along the
// navigation-mesh path from the hero. The arrows are a fixed pool made when the manager is created;
// while navigation is active a queue leaves from the hero's position every `_queueInterval` seconds
// of game time. A target off the mesh is reached through a substitute end near it, and the arrows
// stop `_penetrationBuffer` short of it. Reached through NavigationManager::I(). Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Marker/NavigationArrow.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/assets/Template.h"
#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavMeshPath.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

class ResourceBehavicour;
class Unit;

class NavigationManager : public Qor::SingletonMonoBehaviour<NavigationManager> {
public:
    // One pooled arrow.
    struct ArrowData {
        Host::Ref<Host::GameObject> gameObject;
        Host::Ref<NavigationArrow> navigationArrow;
        Host::Vector3 targetPosition;  // not set by the manager
        bool isActive = false;         // out on a path
    };

    // Starts (or restarts) navigation toward `target` one frame later; none stops it. Dropped with
    // a log line while the manager's object is inactive.
    void StartNavigation(Host::GameObject* target);
    // Every arrow hidden at once; target, path and both flags cleared.
    void StopNavigation();
    // Navigation to the nearest hittable resource of `id`, or to the first unit of `unitId`.
    void StartNavigationToResource(Brask::GameEnum::ResourceId id);
    void StartNavigationToUnit(int unitId);
    ResourceBehavicour* FindNearestResource(Brask::GameEnum::ResourceId id);
    // The first unit on an active object with `unitId` (and of `unitType` when given).
    Unit* FindUnitById(int unitId, std::optional<Brask::GameEnum::UnitType> unitType = std::nullopt);
    Host::Transform* GetCurrentTarget() const { return _currentTarget.Get(); }
    Host::Transform* GetPlayer() const { return _player.Get(); }
    bool IsNavigationActive() const { return _isNavigationActive; }

    // Colour, scale and the scale animation reach every pooled arrow at once; the rest take effect
    // with the next queue. The pool keeps the size it was built with.
    void SetArrowColor(float r, float g, float b, float a);
    void SetArrowScale(float scale);
    void SetScaleAnimation(bool enable);
    void SetMaxArrows(int count) { _maxArrows = count; }
    void SetArrowSpacing(float metres) { _queueArrowSpacing = metres; }
    void SetArrowQueueSpacing(float metres) { _queueArrowSpacing = metres; }
    void SetArrowHeight(float metres) { _arrowHeight = metres; }
    void SetArrowQueueSize(int count) { _arrowQueueSize = count; }
    void SetArrowMoveSpeed(float metresPerSecond) { _arrowMoveSpeed = metresPerSecond; }
    void SetQueueInterval(float seconds) { _queueInterval = seconds; }
    void SetAppearDuration(float seconds) { _appearDuration = seconds; }
    void SetDisappearDuration(float seconds) { _disappearDuration = seconds; }
    // 0 or less stores 0.
    void SetPenetrationBuffer(float metres) { _penetrationBuffer = metres > 0 ? metres : 0; }
    float PenetrationBuffer() const { return _penetrationBuffer; }

    // A path from `start` to `end` over all areas into `points`: the direct one, or else one to the
    // first substitute end found around `end` (5 radii × 8 directions), whose last corner is moved
    // to `_penetrationBuffer` short of `end`. False (points empty) when none is found.
    bool CalculatePathSafely(Host::Vector3 start, Host::Vector3 end, std::vector<Host::Vector3>& points);

    // The pool in creation order, and the path found at the start (none when stopped).
    const std::vector<ArrowData>& Arrows() const { return _arrows; }
    const std::optional<std::vector<Host::Vector3>>& CurrentPathPoints() const { return _currentPathPoints; }

    // Set per scene object.
    std::shared_ptr<Host::Template> _arrowPrefab;
    Host::Color _arrowColor{1, 0.92156863f, 0.015686275f, 1};
    float _arrowScale = 1;
    bool _enableScaleAnimation = true;
    int _maxArrows = 10;
    float _arrowHeight = 0;
    int _arrowQueueSize = 5;
    float _queueArrowSpacing = 2;
    float _arrowMoveSpeed = 5;
    float _queueInterval = 3;
    float _appearDuration = 0.5f;
    float _disappearDuration = 0.5f;

protected:
    // Takes the hero and its agent from the map registry and builds the pool.
    void Awake() override;
    void Update() override;

private:
    static const Host::TypeRegistration reflection_;
    void InitializeArrowPool();
    void ApplyAppearanceSettings();
    void UpdateArrowQueue();
    void SendArrowQueue();
    ArrowData* GetAvailableArrow();
    void UpdateArrowPath();
    void HideAllArrows();
    void ResetAllArrows();
    bool StartCoroutineSafely(Host::Routine routine);
    Host::Routine StartNavigationRoutine(Host::Ref<Host::Transform> target);

    float _penetrationBuffer = 0.5f;
    Host::Ref<Host::Transform> _currentTarget;
    bool _isNavigationActive = false;
    Host::Ref<Host::Transform> _player;
    Host::Ref<Host::NavMeshAgent> _playerAgent;
    std::vector<ArrowData> _arrows;
    Host::NavMeshPath _path;
    float _lastQueueTime = 0;
    std::optional<std::vector<Host::Vector3>> _currentPathPoints;
    bool _isQueueActive = false;
    // The points of the queue being sent, kept between queues.
    std::vector<Host::Vector3> _queuePoints;
};
