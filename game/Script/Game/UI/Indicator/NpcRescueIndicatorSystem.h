// NpcRescueIndicatorSystem: the HUD component that points the player at the nearest villager still
// waiting for rescue that is within range but off screen. The twin of EnemyEdgeIndicatorSystem:
// every `updateInterval` it scans the map's villagers, keeps an arrow (NpcRescueIndicator) for at
// most that one and places it on the inner rectangle of the screen; arrows are pooled under the
// system. Sits under a screen-overlay canvas. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/Script/Game/UI/Indicator/IndicatorParts.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/assets/Template.h"
#include "host/base/Color.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Camera.h"
#include "host/render/Sprite.h"
#include "host/ui/Canvas.h"

class NpcBehaviour;
class NpcRescueIndicator;
class PlayerBehaviour;

class NpcRescueIndicatorSystem : public Qor::SingletonMonoBehaviour<NpcRescueIndicatorSystem> {
public:
    void UpdateIndicators();
    // The nearest eligible villager, or an empty list.
    std::vector<NpcBehaviour*> GetNearbyNpcs();
    bool ShouldExcludeNpc(NpcBehaviour* npc);
    bool IsPositionVisible(Host::Vector3 screenPoint) const {
        return IndicatorScreen::IsPositionVisible(screenPoint, Margins());
    }
    Host::Vector2 CalculateEdgePosition(Host::Vector3 screenPoint) const {
        return IndicatorScreen::CalculateEdgePosition(screenPoint, Margins());
    }

    NpcBehaviour* IndicatedNpc() const { return activeIndicators.First(); }
    NpcRescueIndicator* IndicatorFor(NpcBehaviour* npc) const { return activeIndicators.Find(npc); }
    int ActiveIndicatorCount() const { return activeIndicators.Count(); }
    int PooledIndicatorCount() const { return indicatorPool.Count(); }

    // --- Set per scene object ---------------------------------------------------------------
    float minDistanceToShow = 3;  // metres
    float warningDistance = 30;   // metres
    float screenBorderMargin = 0.1f, screenTopMargin = 0.15f, screenBottomMargin = 0.1f;
    std::shared_ptr<Host::Template> indicatorPrefab;
    Host::Ref<Host::Transform> indicatorContainer;
    float updateInterval = 0.1f;
    int maxIndicators = 5;
    bool showDistance = true;
    Host::Color indicatorColor{0, 1, 0, 1};
    float indicatorSize = 50;
    bool enableDistanceScaling = true;
    float nearScale = 1.2f, farScale = 0.7f;
    bool enablePulseAnimation = true;
    float pulseSpeed = 2, pulseAmount = 0.1f;
    float globalIconRotationOffset = 135;  // degrees
    float npcHeightOffset = 1.5f;          // metres
    std::shared_ptr<Host::Sprite> npcIndicatorSprite;
    std::vector<std::string> excludedPrefabNames;
    bool useExactMatch = false;
    bool hideRescuedNpcs = true;

protected:
    void Awake() override;
    // Takes the hero.
    void Start() override;
    void Update() override;
    // Every arrow back to the pool; nothing is destroyed.
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void InitializeSystem();
    // What GetNearbyNpcs lists, or null.
    NpcBehaviour* NearestNpc();
    void AddIndicator(NpcBehaviour* npc);
    // Cleans the widget up, returns it to the pool and drops the entry.
    void RemoveAt(std::size_t index);
    void UpdateIndicatorPosition(NpcBehaviour* npc, NpcRescueIndicator* widget);
    void CreateIndicatorInstance();
    Host::GameObject* GetIndicatorFromPool();
    void ReturnIndicatorToPool(Host::GameObject* indicator);
    IndicatorMargins Margins() const { return {screenBorderMargin, screenTopMargin, screenBottomMargin}; }

    IndicatorMap<NpcBehaviour, NpcRescueIndicator> activeIndicators;
    IndicatorPool indicatorPool;
    Host::Ref<Host::Camera> mainCamera;
    float lastUpdateTime = 0;
    Host::Ref<PlayerBehaviour> player;
    Host::Ref<Host::Canvas> canvas;
    IndicatorScreen::OffScreenScan<NpcBehaviour> scan;
};
