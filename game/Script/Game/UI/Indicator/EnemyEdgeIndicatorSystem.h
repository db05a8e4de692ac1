// EnemyEdgeIndicatorSystem: the HUD component that points the player at the nearest living enemy
// that is within warning range but off screen. Every `updateInterval` it scans the map's enemies,
// keeps an arrow (EnemyEdgeIndicator) for at most that one, and places it on the inner rectangle of
// the screen toward the enemy's aim point; arrows are pooled under the system. Sits under a
// screen-overlay canvas. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/Manager/EventData.h"
#include "game/Script/Game/UI/Indicator/IndicatorParts.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/anim/AnimationCurve.h"
#include "host/assets/Template.h"
#include "host/base/Color.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"
#include "host/render/Sprite.h"
#include "host/ui/Canvas.h"

class EnemyBehaviour;
class EnemyEdgeIndicator;
class PlayerBehaviour;

class EnemyEdgeIndicatorSystem : public Qor::SingletonMonoBehaviour<EnemyEdgeIndicatorSystem> {
public:
    // --- Operations for other code ----------------------------------------------------------
    // Metres; 0 or less stores 0.
    void SetWarningDistance(float distance);
    void SetShowDistance(bool show);
    void SetEnemyHeightOffset(float metres) { enemyHeightOffset = metres; }
    void SetSystemActive(bool active);

    // --- The scan, its parts and the pool ---------------------------------------------------
    void UpdateIndicators();
    // The nearest eligible enemy, or an empty list.
    std::vector<EnemyBehaviour*> GetNearbyEnemies();
    bool ShouldExcludeEnemy(EnemyBehaviour* enemy);
    // True when the screen point lies in front of the camera inside the inner rectangle.
    bool IsPositionVisible(Host::Vector3 screenPoint) const {
        return IndicatorScreen::IsPositionVisible(screenPoint, Margins());
    }
    Host::Vector2 CalculateEdgePosition(Host::Vector3 screenPoint) const {
        return IndicatorScreen::CalculateEdgePosition(screenPoint, Margins());
    }
    // Hides every arrow and destroys every indicator object, the pooled ones too.
    void ClearAllIndicators();

    // What the map holds: the enemy with an arrow (none when there is none) and its widget.
    EnemyBehaviour* IndicatedEnemy() const { return activeIndicators.First(); }
    EnemyEdgeIndicator* IndicatorFor(EnemyBehaviour* enemy) const { return activeIndicators.Find(enemy); }
    int ActiveIndicatorCount() const { return activeIndicators.Count(); }
    int PooledIndicatorCount() const { return indicatorPool.Count(); }
    Host::Transform* IndicatorContainer() const { return indicatorContainer.Get(); }

    // --- Set per scene object ---------------------------------------------------------------
    float warningDistance = 15;       // metres
    float screenBorderMargin = 0.1f;  // of the screen's width
    float screenTopMargin = 0.15f;    // of the screen's height
    float screenBottomMargin = 0.1f;  // of the screen's height
    float minDistanceToShow = 3;      // metres
    std::shared_ptr<Host::Template> indicatorPrefab;
    Host::Ref<Host::Transform> indicatorContainer;
    float updateInterval = 0.1f;  // seconds
    int maxIndicators = 10;
    bool showDistance = false;
    Host::Color nearColor{1, 0, 0, 1};
    Host::Color farColor{1, 1, 0, 1};
    float indicatorSize = 50;
    bool enableDistanceEffects = true;
    float nearDistanceThreshold = 0.3f;
    float midDistanceThreshold = 0.7f;
    float nearScale = 1.5f, midScale = 1, farScale = 0.7f;
    Host::AnimationCurve scaleCurve = Host::AnimationCurve::EaseInOut(0, 1, 1, 0);
    float nearPulseSpeed = 3, nearPulseAmount = 0.2f;
    float midPulseSpeed = 1.5f, midPulseAmount = 0.1f;
    float pulseTriggerDistance = 0.5f;
    float globalIconRotationOffset = 135;  // degrees
    float enemyHeightOffset = 1.5f, giantHeightOffset = 3, bossHeightOffset = 2.5f;
    std::shared_ptr<Host::Sprite> defaultIndicatorSprite, swordsmanSprite, mageSprite, archerSprite, giantSprite,
        bossSprite;
    std::vector<std::string> excludedPrefabNames;
    bool useExactMatch = false;

protected:
    // InitializeSystem.
    void Awake() override;
    // Takes the hero and subscribes to the enemy events.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void InitializeSystem();
    // What GetNearbyEnemies lists, or null.
    EnemyBehaviour* NearestEnemy();
    // A copy of scaleCurve for the widgets, shared by all of them while the curve stays as it is.
    std::shared_ptr<Host::AnimationCurve> ScaleCurveCopy();
    void RegisterEvents();
    void UnregisterEvents();
    void OnEnemySpawn(EventData* data);
    void OnEnemyDeath(EventData* data);
    void AddIndicator(EnemyBehaviour* enemy);
    void RemoveIndicator(EnemyBehaviour* enemy);
    // Hides the widget, returns it to the pool and drops the entry.
    void RemoveAt(std::size_t index);
    void UpdateIndicatorPosition(EnemyBehaviour* enemy, EnemyEdgeIndicator* widget);
    void CreateIndicatorInstance();
    Host::GameObject* GetIndicatorFromPool();
    void ReturnIndicatorToPool(Host::GameObject* indicator);
    std::shared_ptr<Host::Sprite> IconOf(const EnemyBehaviour& enemy) const;
    float AimHeightOf(const EnemyBehaviour& enemy) const;
    IndicatorMargins Margins() const { return {screenBorderMargin, screenTopMargin, screenBottomMargin}; }

    IndicatorMap<EnemyBehaviour, EnemyEdgeIndicator> activeIndicators;
    IndicatorPool indicatorPool;
    Host::Ref<Host::Camera> mainCamera;
    float lastUpdateTime = 0;
    Host::Ref<PlayerBehaviour> player;
    Host::Ref<Host::Canvas> canvas;
    bool subscribed = false;
    IndicatorScreen::OffScreenScan<EnemyBehaviour> scan;
    std::shared_ptr<Host::AnimationCurve> scaleCurveCopy;  // what the widgets read; never changed once made
};
