/*
 * Keeps an arrow on the nearest villager that passes the exclusion, range and off-screen tests.
 * Update runs UpdateIndicators when a scan is due; it picks the villager, sends arrows of other
 * villagers back to the pool, takes one for a new target and places what is left. The map of
 * active entries and the pool share the widgets: a widget leaves the map before it enters the
 * pool, and it is configured again each time it comes out. The camera is taken in Awake and the
 * hero in Start, and scans find no one until both are there.
 */
#include "game/Script/Game/UI/Indicator/NpcRescueIndicatorSystem.h"

#include <algorithm>
#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/Indicator/IndicatorPatchNumbers.h"
#include "game/Script/Game/UI/Indicator/NpcRescueIndicator.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/base/Mathf.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/ui/RectTransform.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using NpcSys = NpcRescueIndicatorSystem;

// indicatorContainer is not registered because InitializeSystem sets it to the system's own
// transform.
const Host::TypeRegistration NpcRescueIndicatorSystem::reflection_ =
    Host::RegisterType<NpcSys>("NpcRescueIndicatorSystem")
        .Base<Host::Behaviour>()
        .Field("minDistanceToShow", &NpcSys::minDistanceToShow)
        .Field("warningDistance", &NpcSys::warningDistance)
        .Field("screenBorderMargin", &NpcSys::screenBorderMargin)
        .Field("screenTopMargin", &NpcSys::screenTopMargin)
        .Field("screenBottomMargin", &NpcSys::screenBottomMargin)
        .Field("indicatorPrefab", &NpcSys::indicatorPrefab)
        .Field("updateInterval", &NpcSys::updateInterval)
        .Field("maxIndicators", &NpcSys::maxIndicators)
        .Field("showDistance", &NpcSys::showDistance)
        .Field("indicatorColor", &NpcSys::indicatorColor)
        .Field("indicatorSize", &NpcSys::indicatorSize)
        .Field("enableDistanceScaling", &NpcSys::enableDistanceScaling)
        .Field("nearScale", &NpcSys::nearScale)
        .Field("farScale", &NpcSys::farScale)
        .Field("enablePulseAnimation", &NpcSys::enablePulseAnimation)
        .Field("pulseSpeed", &NpcSys::pulseSpeed)
        .Field("pulseAmount", &NpcSys::pulseAmount)
        .Field("globalIconRotationOffset", &NpcSys::globalIconRotationOffset)
        .Field("npcHeightOffset", &NpcSys::npcHeightOffset)
        .Field("npcIndicatorSprite", &NpcSys::npcIndicatorSprite)
        .Field("excludedPrefabNames", &NpcSys::excludedPrefabNames)
        .Field("useExactMatch", &NpcSys::useExactMatch)
        .Field("hideRescuedNpcs", &NpcSys::hideRescuedNpcs);

void NpcRescueIndicatorSystem::Awake() {
    InitializeSystem();
}

// Without a canvas the set-up stops before the pool is filled. With a prefab, maxIndicators
// objects are made in advance; without one, objects are made on demand by GetIndicatorFromPool.
// maxIndicators limits only this first filling, not the later size of the pool.
void NpcRescueIndicatorSystem::InitializeSystem() {
    if (!IndicatorScreen::SetUpSystem(*gameObject(), "NpcRescueIndicatorSystem", "NpcIndicators", mainCamera, canvas))
        return;
    indicatorContainer = transform();
    if (indicatorPrefab)
        for (int i = 0; i < maxIndicators; ++i) CreateIndicatorInstance();
}

void NpcRescueIndicatorSystem::Start() {
    // The hero is read once; while the reference is empty, UpdateIndicators returns at once.
    if (MapManager* map = MapManager::I()) player = map->player.Get();
}

void NpcRescueIndicatorSystem::Update() {
    // Arrows move only on a due scan, while each widget runs its pulse on every frame by itself.
    if (IndicatorScreen::ScanDue(Host::Time::time(), lastUpdateTime, updateInterval)) UpdateIndicators();
}

void NpcRescueIndicatorSystem::OnDestroy() {
    while (activeIndicators.Count() > 0) RemoveAt(0);
}

// One pass in a fixed order: choose, remove, add, place. A missing or dead hero ends it before the
// map is touched.
void NpcRescueIndicatorSystem::UpdateIndicators() {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcRescueIndicatorSystem_UpdateIndicators);
    PlayerBehaviour* hero = player.Get();
    if (!hero || !hero->IsLife()) return;
    NpcBehaviour* const nearest = NearestNpc();
    for (std::size_t i = activeIndicators.Entries().size(); i-- > 0;) {  // from the back: removals keep indices
        NpcBehaviour* npc = activeIndicators.Entries()[i].target.Get();
        // Removal comes before adding so that the freed object is already in the pool when the new
        // target needs one. If the nearest changes from A to B, A's widget is cleaned and pooled
        // first. When nothing qualifies, nearest is null and every entry goes.
        if (!npc || npc != nearest) RemoveAt(i);
    }
    // A villager that already has a widget keeps it, and with it the running pulse.
    if (nearest && !IndicatorFor(nearest)) AddIndicator(nearest);
    for (const auto& e : activeIndicators.Entries()) UpdateIndicatorPosition(e.target.Get(), e.widget.Get());
}

std::vector<NpcBehaviour*> NpcRescueIndicatorSystem::GetNearbyNpcs() {
    std::vector<NpcBehaviour*> out;
    if (NpcBehaviour* nearest = NearestNpc()) out.push_back(nearest);
    return out;
}

// The range and screen tests use the villager's own position, without npcHeightOffset;
// UpdateIndicatorPosition tests the raised point, so the two can disagree near the screen's edge.
// `scan` is refilled by each call.
NpcBehaviour* NpcRescueIndicatorSystem::NearestNpc() {
    Host::Camera* camera = mainCamera.Get();
    PlayerBehaviour* hero = player.Get();
    if (!camera || !hero) return nullptr;
    return IndicatorScreen::NearestOffScreen(Unit::UnitType::Npc, *camera, hero->transform()->position(),
                                             minDistanceToShow, warningDistance, scan,
                                             [this](NpcBehaviour* n) { return !ShouldExcludeNpc(n); });
}

bool NpcRescueIndicatorSystem::ShouldExcludeNpc(NpcBehaviour* npc) {
    // The hook comes before the null check, so its name argument has to cope with a null villager
    // itself and passes an empty string.
    BRASK_PATCH_HOOK(PatchNo::NpcRescueIndicatorSystem_ShouldExcludeNpc, bool,
                     npc ? npc->gameObject()->name() : std::string());
    if (!npc) return true;
    // Both the rescued flag and the Pray state count as rescued, and both are ignored when
    // hideRescuedNpcs is off. The name list below applies either way.
    if (hideRescuedNpcs && (npc->IsRescued() || npc->CurrentState() == Brask::GameEnum::UnitState::Pray)) return true;
    return IndicatorScreen::MatchesExcludedName(npc->gameObject()->name(), excludedPrefabNames, useExactMatch);
}

// Initialize has to come first: it clears isShowing, which SetShowDistance reads to keep the text
// off, and it tints with the widget's former colour until SetColor replaces it. Show comes last,
// before the arrow has a position; UpdateIndicators places it later in the same pass.
void NpcRescueIndicatorSystem::AddIndicator(NpcBehaviour* npc) {
    Host::GameObject* indicator = GetIndicatorFromPool();
    if (!indicator) return;
    indicator->SetActive(false);
    auto* widget = indicator->GetOrAddComponent<NpcRescueIndicator>();
    widget->Initialize(npc, npcIndicatorSprite);
    widget->SetColor(indicatorColor);
    widget->SetShowDistance(showDistance);
    widget->SetIconRotationOffset(globalIconRotationOffset);
    widget->SetDistanceScaling(enableDistanceScaling, nearScale, farScale);
    widget->SetPulseAnimation(enablePulseAnimation, pulseSpeed, pulseAmount);
    widget->SetBaseSize(indicatorSize);
    activeIndicators.Add(npc, widget);
    widget->Show();
}

void NpcRescueIndicatorSystem::RemoveAt(std::size_t index) {
    // The entry is dropped even when its widget is gone; then there is nothing to clean or pool.
    // Cleanup runs before pooling so that no pooled widget holds on to a villager.
    if (NpcRescueIndicator* w = activeIndicators.RemoveAt(index)) {
        w->Cleanup();
        ReturnIndicatorToPool(w->gameObject());
    }
}

void NpcRescueIndicatorSystem::UpdateIndicatorPosition(NpcBehaviour* npc, NpcRescueIndicator* widget) {
    Host::Camera* camera = mainCamera.Get();
    if (!npc || !widget || !camera || !npc->gameObject()->activeInHierarchy()) return;
    const Host::Vector3 at = npc->transform()->position();
    // Only the aim point is raised by npcHeightOffset; the distance further down is measured to
    // the villager's own position.
    const Host::Vector3 aim = at + Host::Vector3(0, npcHeightOffset, 0);
    const Host::Vector3 p = camera->WorldToScreenPoint(aim);
    // With the default offset of 1.5, a villager standing just below the screen can have its
    // raised point on it. The arrow is then hidden but its entry stays, so a later pass can show
    // it again without going through the pool.
    if (IndicatorScreen::BehindOrOnScreen(camera->WorldToViewportPoint(aim))) {
        widget->Hide();
        return;
    }
    const Host::Vector2 e = CalculateEdgePosition(p);
    // The direction runs from the edge point to the target in screen pixels. On a 1000 by 500
    // screen with the default margins, a target at (500, 800) has its edge point at (500, 425), so
    // r is (0, 375) and the angle 90 degrees. When the two points coincide there is no direction
    // and the angle is 0.
    const Host::Vector2 r(p.x - e.x, p.y - e.y);
    const bool none = std::sqrt(r.x * r.x + r.y * r.y) <= 0.00001f;
    const float angle = none ? 0 : std::atan2(r.y, r.x) * Host::Mathf::Rad2Deg;
    // Without a hero the villager is measured against itself, which gives 0.
    const float d = Host::Vector3::Distance(player.Get() ? player->transform()->position() : at, at);
    const float span = warningDistance - minDistanceToShow;
    // With the range 3 to 30, a distance of 16.5 gives 13.5 / 27 = 0.5. Equal limits would divide
    // by zero, so they give 0.
    const float n = span == 0 ? 0 : Host::Mathf::Clamp01((d - minDistanceToShow) / span);
    widget->UpdateIndicator(e, angle, d, n);
    // Does nothing for an arrow already showing; it brings back one that an earlier pass hid.
    widget->Show();
}

// The new object goes into the pool, not to the caller. AddIndicator gives it the widget component
// if it has none.
void NpcRescueIndicatorSystem::CreateIndicatorInstance() {
    Host::Transform* parent = indicatorContainer.Get() ? indicatorContainer.Get() : transform();
    Host::GameObject* indicator = nullptr;
    if (indicatorPrefab) {
        indicator = Host::Instantiate(*indicatorPrefab, {.parent = parent});
    } else {
        indicator = gameObject()->world().CreateGameObject("NpcIndicator", gameObject()->scene());
        indicator->transform()->SetParent(parent, false);
        indicator->AddComponent<Host::RectTransform>()->SetSizeDelta({indicatorSize, indicatorSize});
    }
    indicatorPool.Put(indicator);
}

Host::GameObject* NpcRescueIndicatorSystem::GetIndicatorFromPool() {
    // Count includes pooled objects that are gone, so TakeOldest can still answer null;
    // AddIndicator then leaves the villager unmarked and a later pass tries again.
    if (indicatorPool.Count() == 0) CreateIndicatorInstance();
    return indicatorPool.TakeOldest();
}

void NpcRescueIndicatorSystem::ReturnIndicatorToPool(Host::GameObject* indicator) {
    indicatorPool.Put(indicator);
}
