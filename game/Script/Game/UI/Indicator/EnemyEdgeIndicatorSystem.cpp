/*
 * Runs a timed scan that keeps an arrow for the nearest qualifying enemy and places it at the
 * screen's edge. Awake prepares the pool, Start takes the hero, and Update calls UpdateIndicators
 * once the interval has passed. There the nearest enemy is chosen first, entries for other enemies
 * go back to the pool, an entry is added if that enemy has none, and UpdateIndicatorPosition then
 * places it. An indicator object moves between activeIndicators and indicatorPool through
 * AddIndicator and RemoveAt, and ClearAllIndicators destroys what both hold.
 */
#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicatorSystem.h"

#include <algorithm>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicator.h"
#include "game/Script/Game/UI/Indicator/IndicatorPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "game/Script/Game/Unit/Behaviour/PlayerBehaviour.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/scene/Instantiate.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Sys = EnemyEdgeIndicatorSystem;

// Binds the tunable fields to their names. indicatorContainer is public too but is not in this
// list, because InitializeSystem sets it in code.
const Host::TypeRegistration EnemyEdgeIndicatorSystem::reflection_ =
    Host::RegisterType<Sys>("EnemyEdgeIndicatorSystem")
        .Base<Host::Behaviour>()
        .Field("warningDistance", &Sys::warningDistance)
        .Field("screenBorderMargin", &Sys::screenBorderMargin)
        .Field("screenTopMargin", &Sys::screenTopMargin)
        .Field("screenBottomMargin", &Sys::screenBottomMargin)
        .Field("minDistanceToShow", &Sys::minDistanceToShow)
        .Field("indicatorPrefab", &Sys::indicatorPrefab)
        .Field("updateInterval", &Sys::updateInterval)
        .Field("maxIndicators", &Sys::maxIndicators)
        .Field("showDistance", &Sys::showDistance)
        .Field("nearColor", &Sys::nearColor)
        .Field("farColor", &Sys::farColor)
        .Field("indicatorSize", &Sys::indicatorSize)
        .Field("enableDistanceEffects", &Sys::enableDistanceEffects)
        .Field("nearDistanceThreshold", &Sys::nearDistanceThreshold)
        .Field("midDistanceThreshold", &Sys::midDistanceThreshold)
        .Field("nearScale", &Sys::nearScale)
        .Field("midScale", &Sys::midScale)
        .Field("farScale", &Sys::farScale)
        .Field("scaleCurve", &Sys::scaleCurve)
        .Field("nearPulseSpeed", &Sys::nearPulseSpeed)
        .Field("nearPulseAmount", &Sys::nearPulseAmount)
        .Field("midPulseSpeed", &Sys::midPulseSpeed)
        .Field("midPulseAmount", &Sys::midPulseAmount)
        .Field("pulseTriggerDistance", &Sys::pulseTriggerDistance)
        .Field("globalIconRotationOffset", &Sys::globalIconRotationOffset)
        .Field("enemyHeightOffset", &Sys::enemyHeightOffset)
        .Field("giantHeightOffset", &Sys::giantHeightOffset)
        .Field("bossHeightOffset", &Sys::bossHeightOffset)
        .Field("defaultIndicatorSprite", &Sys::defaultIndicatorSprite)
        .Field("swordsmanSprite", &Sys::swordsmanSprite)
        .Field("mageSprite", &Sys::mageSprite)
        .Field("archerSprite", &Sys::archerSprite)
        .Field("giantSprite", &Sys::giantSprite)
        .Field("bossSprite", &Sys::bossSprite)
        .Field("excludedPrefabNames", &Sys::excludedPrefabNames)
        .Field("useExactMatch", &Sys::useExactMatch);

namespace {
// Forces alpha to 1, so a colour configured with alpha 0 still gives a visible arrow; fading is
// left to the CanvasGroup.
Host::Color Opaque(Host::Color c) {
    return {c.r, c.g, c.b, 1};
}
}  // namespace

void EnemyEdgeIndicatorSystem::Awake() {
    InitializeSystem();
}

void EnemyEdgeIndicatorSystem::InitializeSystem() {
    // Without a canvas above this object SetUpSystem returns false, and then nothing is pooled. A
    // missing camera does not stop the setup.
    if (!IndicatorScreen::SetUpSystem(*gameObject(), "EnemyEdgeIndicatorSystem", "EnemyIndicators", mainCamera, canvas))
        return;
    indicatorContainer = transform();
    // maxIndicators is the number of objects made ahead, not a cap: GetIndicatorFromPool makes
    // another when the pool is empty. Without a prefab nothing is made here, and the first
    // AddIndicator builds a plain object instead.
    if (indicatorPrefab)
        for (int i = 0; i < maxIndicators; ++i) CreateIndicatorInstance();
}

void EnemyEdgeIndicatorSystem::Start() {
    // With no MapManager at this point player stays empty, and UpdateIndicators then returns at
    // its first check.
    if (MapManager* map = MapManager::I()) player = map->player.Get();
    RegisterEvents();
}

void EnemyEdgeIndicatorSystem::Update() {
    if (IndicatorScreen::ScanDue(Host::Time::time(), lastUpdateTime, updateInterval)) UpdateIndicators();
}

void EnemyEdgeIndicatorSystem::OnDestroy() {
    UnregisterEvents();
    ClearAllIndicators();
}

void EnemyEdgeIndicatorSystem::RegisterEvents() {
    EventManager* events = EventManager::I();
    if (!events) return;
    events->StartListening("OnEnemySpawn", {this, &Sys::OnEnemySpawn});
    events->StartListening("OnEnemyDeath", {this, &Sys::OnEnemyDeath});
    subscribed = true;
}

// Passes the same object and method pairs as RegisterEvents. The subscribed flag turns a call
// without a prior registration, or a second call, into a no-op.
void EnemyEdgeIndicatorSystem::UnregisterEvents() {
    EventManager* events = EventManager::I();
    if (!events || !subscribed) return;
    events->StopListening("OnEnemySpawn", {this, &Sys::OnEnemySpawn});
    events->StopListening("OnEnemyDeath", {this, &Sys::OnEnemyDeath});
    subscribed = false;
}

// The periodic scan alone decides which enemy has an arrow.
void EnemyEdgeIndicatorSystem::OnEnemySpawn(EventData* /*data*/) {}
void EnemyEdgeIndicatorSystem::OnEnemyDeath(EventData* /*data*/) {}

// Written as a test for greater than 0, so a NaN fails it and stores 0 as well.
void EnemyEdgeIndicatorSystem::SetWarningDistance(float distance) {
    warningDistance = distance > 0 ? distance : 0;
}

// Pushes the setting to the arrows in use; pooled ones receive it from AddIndicator when they are
// taken out.
void EnemyEdgeIndicatorSystem::SetShowDistance(bool show) {
    showDistance = show;
    for (const auto& e : activeIndicators.Entries())
        if (EnemyEdgeIndicator* w = e.widget.Get()) w->SetShowDistance(show);
}

void EnemyEdgeIndicatorSystem::SetSystemActive(bool active) {
    gameObject()->SetActive(active);
}

void EnemyEdgeIndicatorSystem::UpdateIndicators() {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyEdgeIndicatorSystem_UpdateIndicators);
    PlayerBehaviour* hero = player.Get();
    if (!hero || !hero->IsLife()) return;
    // Chosen before the clean-up, since the loop below keeps just the entry for this enemy. When
    // it is null, as it is without a camera, every entry is removed.
    EnemyBehaviour* const nearest = NearestEnemy();
    for (std::size_t i = activeIndicators.Entries().size(); i-- > 0;) {  // from the back: removals keep indices
        EnemyBehaviour* enemy = activeIndicators.Entries()[i].target.Get();
        if (!enemy || !enemy->IsLife() || enemy != nearest) RemoveAt(i);
    }
    // Runs after the removals, so a widget released a moment ago is already in the pool and can
    // serve the new target.
    if (nearest && !IndicatorFor(nearest)) AddIndicator(nearest);
    for (const auto& e : activeIndicators.Entries()) UpdateIndicatorPosition(e.target.Get(), e.widget.Get());
}

std::vector<EnemyBehaviour*> EnemyEdgeIndicatorSystem::GetNearbyEnemies() {
    std::vector<EnemyBehaviour*> out;
    if (EnemyBehaviour* nearest = NearestEnemy()) out.push_back(nearest);
    return out;
}

// Range is measured from the hero, while being off screen is judged by the camera, so both must
// exist. Dead and excluded enemies are filtered out inside the search; an excluded enemy close by
// therefore does not block a valid one farther away.
EnemyBehaviour* EnemyEdgeIndicatorSystem::NearestEnemy() {
    Host::Camera* camera = mainCamera.Get();
    PlayerBehaviour* hero = player.Get();
    if (!camera || !hero) return nullptr;
    return IndicatorScreen::NearestOffScreen(
        Unit::UnitType::Enemy, *camera, hero->transform()->position(), minDistanceToShow, warningDistance, scan,
        [this](EnemyBehaviour* e) { return e->IsLife() && !ShouldExcludeEnemy(e); });
}

bool EnemyEdgeIndicatorSystem::ShouldExcludeEnemy(EnemyBehaviour* enemy) {
    // The hook stands before the null check below, so its argument has to guard against a null
    // enemy itself.
    BRASK_PATCH_HOOK(PatchNo::EnemyEdgeIndicatorSystem_ShouldExcludeEnemy, bool,
                     enemy ? enemy->gameObject()->name() : std::string());
    if (excludedPrefabNames.empty() || !enemy) return false;
    return IndicatorScreen::MatchesExcludedName(enemy->gameObject()->name(), excludedPrefabNames, useExactMatch);
}

std::shared_ptr<Host::Sprite> EnemyEdgeIndicatorSystem::IconOf(const EnemyBehaviour& enemy) const {
    std::shared_ptr<Host::Sprite> icon;
    switch (enemy.EnemyKind()) {
        case EnemyType::Swordman: icon = swordsmanSprite; break;
        case EnemyType::Mage: icon = mageSprite; break;
        case EnemyType::Archer: icon = archerSprite; break;
        case EnemyType::Giant: icon = giantSprite; break;
        case EnemyType::King: icon = bossSprite; break;
        default: break;
    }
    // The default sprite covers two cases: a kind without a case above, and a listed kind whose
    // own sprite is not set.
    return icon ? icon : defaultIndicatorSprite;
}

// Metres added above the enemy's position to get the point the arrow aims at. With the default
// values a Giant is aimed at 3 m up, a King at 2.5 m and the others at 1.5 m.
float EnemyEdgeIndicatorSystem::AimHeightOf(const EnemyBehaviour& enemy) const {
    switch (enemy.EnemyKind()) {
        case EnemyType::Giant: return giantHeightOffset;
        case EnemyType::King: return bossHeightOffset;
        default: return enemyHeightOffset;
    }
}

// Takes a pooled object and gives it the system's current settings. They are copied here, so a
// later change to a size, colour or threshold field reaches an arrow when it is next added; the
// warning and minimum distances are instead passed on at each placement.
void EnemyEdgeIndicatorSystem::AddIndicator(EnemyBehaviour* enemy) {
    Host::GameObject* indicator = GetIndicatorFromPool();
    if (!indicator) return;
    // Stays inactive while it is configured. UpdateIndicatorPosition activates it after placing
    // it, so it does not appear with the previous target's position or icon.
    indicator->SetActive(false);
    auto* widget = indicator->GetOrAddComponent<EnemyEdgeIndicator>();
    widget->Initialize(enemy, IconOf(*enemy));
    widget->SetColors(Opaque(nearColor), Opaque(farColor));
    widget->SetShowDistance(showDistance);
    widget->SetDistanceEffectsEnabled(enableDistanceEffects);
    widget->SetDistanceThresholds(nearDistanceThreshold, midDistanceThreshold, pulseTriggerDistance);
    widget->SetScaleConfig(nearScale, midScale, farScale, ScaleCurveCopy());
    widget->SetPulseConfig(nearPulseSpeed, nearPulseAmount, midPulseSpeed, midPulseAmount);
    widget->SetBaseSize(indicatorSize);
    widget->SetRotationOffset(globalIconRotationOffset);
    activeIndicators.Add(enemy, widget);
}

// Compares the keys by time, value and both tangents, and by count through the four-iterator
// std::equal. On a difference it makes a new object and leaves the old copy untouched, because
// widgets may still hold that one.
std::shared_ptr<Host::AnimationCurve> EnemyEdgeIndicatorSystem::ScaleCurveCopy() {
    const auto same = [](const Host::Keyframe& a, const Host::Keyframe& b) {
        return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
    };
    const std::vector<Host::Keyframe>& keys = scaleCurve.keys();
    if (!scaleCurveCopy ||
        !std::equal(keys.begin(), keys.end(), scaleCurveCopy->keys().begin(), scaleCurveCopy->keys().end(), same))
        scaleCurveCopy = std::make_shared<Host::AnimationCurve>(scaleCurve);
    return scaleCurveCopy;
}

void EnemyEdgeIndicatorSystem::RemoveIndicator(EnemyBehaviour* enemy) {
    const auto& entries = activeIndicators.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].target.Get() == enemy) return RemoveAt(i);
}

// Takes the entry out of the map first, then hides the widget and pools its object. A widget that
// no longer exists comes back null, and just the entry goes.
void EnemyEdgeIndicatorSystem::RemoveAt(std::size_t index) {
    if (EnemyEdgeIndicator* w = activeIndicators.RemoveAt(index)) {
        w->Hide();
        ReturnIndicatorToPool(w->gameObject());
    }
}

void EnemyEdgeIndicatorSystem::UpdateIndicatorPosition(EnemyBehaviour* enemy, EnemyEdgeIndicator* widget) {
    Host::Camera* camera = mainCamera.Get();
    if (!enemy || !widget || !camera) return;
    const Host::Vector3 at = enemy->transform()->position();
    // The lifted aim point decides visibility and direction, while the distance below uses the
    // unlifted position, so the height offset does not alter the metres shown.
    const Host::Vector3 p = camera->WorldToScreenPoint(at + Host::Vector3(0, AimHeightOf(*enemy), 0));
    Host::GameObject* object = widget->gameObject();
    // IsPositionVisible is also false for a point behind the camera, so depth is tested
    // separately; without that test such an enemy would get an arrow.
    if (p.z > 0 && !IsPositionVisible(p)) {
        const float d = player.Get() ? Host::Vector3::Distance(player->transform()->position(), at) : 0;
        // Placed before SetActive, so the object is already at its new spot when it becomes
        // active.
        widget->UpdateIndicator(CalculateEdgePosition(p), p, d, warningDistance, minDistanceToShow);
        if (!object->activeSelf()) object->SetActive(true);
        widget->Show();
    } else {
        // The entry stays in the map while its object is inactive, so the arrow can return on a
        // later scan without being configured again.
        widget->Hide();
        if (object->activeSelf()) object->SetActive(false);
    }
}

void EnemyEdgeIndicatorSystem::CreateIndicatorInstance() {
    Host::Transform* parent = indicatorContainer.Get() ? indicatorContainer.Get() : transform();
    Host::GameObject* indicator = nullptr;
    if (indicatorPrefab) {
        indicator = Host::Instantiate(*indicatorPrefab, {.parent = parent});
    } else {
        indicator = gameObject()->world().CreateGameObject("Indicator", gameObject()->scene());
        indicator->transform()->SetParent(parent, false);
        // The Image sits on the root, which is where IndicatorParts::Gather looks first, so Gather
        // adds no second one to the arrow container.
        auto* image = indicator->AddComponent<Host::Image>();
        if (auto* rect = image->rectTransform()) rect->SetSizeDelta({indicatorSize, indicatorSize});
        indicator->AddComponent<Host::CanvasGroup>();
    }
    indicatorPool.Put(indicator);
}

// The result can be null if the pooled objects were destroyed elsewhere. AddIndicator then adds no
// entry, and a later scan tries again.
Host::GameObject* EnemyEdgeIndicatorSystem::GetIndicatorFromPool() {
    if (indicatorPool.Count() == 0) CreateIndicatorInstance();
    return indicatorPool.TakeOldest();
}

void EnemyEdgeIndicatorSystem::ReturnIndicatorToPool(Host::GameObject* indicator) {
    // Must come first, since the transform of a destroyed object may not be touched.
    if (!Host::IsAlive(indicator)) return;
    if (auto* rect = dynamic_cast<Host::RectTransform*>(indicator->transform()))
        rect->SetAnchoredPosition({-10000, -10000});
    indicatorPool.Put(indicator);
}

// Destroys the arrows in use as well as the pooled ones. The entries are cleared after the loop,
// because clearing inside it would invalidate the iteration.
void EnemyEdgeIndicatorSystem::ClearAllIndicators() {
    for (const auto& e : activeIndicators.Entries()) {
        if (EnemyEdgeIndicator* w = e.widget.Get()) {
            w->Hide();
            w->gameObject()->SetActive(false);
            w->gameObject()->world().Destroy(w->gameObject());
        }
    }
    activeIndicators.Clear();
    indicatorPool.DestroyAll();
}
