/*
 * Carries a workshop through its upgrade: a view to start it while the hero is in range, a
 * progress view during the countdown, and the level given at the end. A countdown event opens the
 * progress view, ChangeLevelUpTime records the time left and sets isLevelUp when it runs out, and
 * the end event trades that flag for a level. Time, flag, cost and amount are saved per actor id,
 * so Start can pick up an upgrade from an earlier session.
 */
#include "game/Script/Game/Map/WorkshopUpgrade.h"

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "game/Script/Game/Interface/DomainEvents.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapPatchNumbers.h"
#include "game/Script/Game/Map/MapZoneView.h"
#include "game/Script/Game/Unit/Unit.h"
#include "host/physics/Collider.h"
#include "integration/Script/SDK/SDKHandler.h"

namespace PatchNo = Brask::HotFix::PatchNo;
using Brask::ESDataSave;
using ResourceId = Brask::GameEnum::ResourceId;

namespace {
// Passed on to the Forge view with the request; no exchange is worked out here.
constexpr int kExchangeRatio = 4;
// Key("exchangeCost_", 7) gives "exchangeCost_7", so workshops with different ids keep separate
// entries. A changed prefix would no longer find values already saved.
std::string Key(const char* prefix, int actorId) {
    return prefix + std::to_string(actorId);
}
const Host::EnumRegistration kWorkshopType =
    Host::RegisterEnum<Brask::GameEnum::WorkshopType>("Brask.GameEnum.WorkshopType");
}  // namespace

const Host::TypeRegistration WorkshopUpgrade::reflection_ =
    Host::RegisterType<WorkshopUpgrade>("WorkshopUpgrade")
        .Base<Host::Behaviour>()
        .Field("_workshopType", &WorkshopUpgrade::_workshopType)
        .Field("_outlineFrame", &WorkshopUpgrade::_outlineFrame)
        .Field("_outlineRenderer", &WorkshopUpgrade::_outlineRenderer)
        .Field("_offectVector", &WorkshopUpgrade::_offectVector)
        .Field("_root", &WorkshopUpgrade::_root)
        .Field("exchangeCost", &WorkshopUpgrade::exchangeCost)
        .Field("exchangeAmount", &WorkshopUpgrade::exchangeAmount);

void WorkshopUpgrade::Start() {
    _unit = GetComponent<Unit>();
    // Must come before the loads, since every key is built from actorId.
    if (const Unit* unit = _unit.Get()) actorId = unit->ID();
    ESDataSave& save = ESDataSave::Inst();
    levelUpTime = save.Load<float>(Key("levelUpTime_", actorId), 0.0f);
    isLevelUp = save.Load<bool>(Key("isLevelUp_", actorId), false);
    // The values set on the object serve as defaults, so they hold until a first saving replaces
    // them.
    exchangeCost = save.Load<int>(Key("exchangeCost_", actorId), exchangeCost);
    exchangeAmount = save.Load<int>(Key("exchangeAmount_", actorId), exchangeAmount);
    if (EventManager* events = EventManager::I()) {
        events->StartListening("ShowLevelUpCountDown", {this, &WorkshopUpgrade::OnShowLevelUpCountDown});
        events->StartListening("ShowExchangeLevelUpCountDown",
                               {this, &WorkshopUpgrade::OnShowExchangeLevelUpCountDown});
        events->StartListening("WorkshopLevelUpEnd", {this, &WorkshopUpgrade::OnWorkshopLevelUpEnd});
    }
    _frame.Initialize(this, _outlineFrame.Get(), _outlineRenderer.Get());
    // Brings the progress view back with the values just loaded; ShowProgress writes the same cost
    // and amount again.
    if (CanLevelUp()) ShowProgress(levelUpTime, actorId, exchangeCost, exchangeAmount);
}

void WorkshopUpgrade::OnDestroy() {
    if (EventManager* events = EventManager::I()) {
        events->StopListening("ShowLevelUpCountDown", {this, &WorkshopUpgrade::OnShowLevelUpCountDown});
        events->StopListening("ShowExchangeLevelUpCountDown", {this, &WorkshopUpgrade::OnShowExchangeLevelUpCountDown});
        events->StopListening("WorkshopLevelUpEnd", {this, &WorkshopUpgrade::OnWorkshopLevelUpEnd});
    }
    _frame.Release();
}

// These names must agree with the request names in HandlePlayerInRange. OnTriggerStay uses them to
// see whether the view is open, and with a mismatch it would keep asking for a view that is
// already there.
std::string WorkshopUpgrade::GetUpgradeUIName() const {
    switch (_workshopType) {
        case WorkshopType::Tool: return "ToolUpgrade";
        case WorkshopType::Weapon: return "WeaponUpgrade";
        case WorkshopType::Exchange: return "Forge";
    }
    return {};
}

std::string WorkshopUpgrade::GetProgressUIName() const {
    switch (_workshopType) {
        case WorkshopType::Tool: return "ToolUpgradeProgress";
        case WorkshopType::Weapon: return "WeaponUpgradeProgress";
        case WorkshopType::Exchange: return "ForgeProgress";
    }
    return {};
}

// Saves cost and amount but not the time, which ChangeLevelUpTime writes. The keys use actorId
// while the request carries id; the callers here pass the same number for both.
void WorkshopUpgrade::ShowProgress(float time, int id, int cost, int amount) {
    BRASK_PATCH_HOOK_VOID(PatchNo::WorkshopUpgrade_ShowProgress, time, id, cost, amount);
    levelUpTime = time;
    exchangeCost = cost;
    exchangeAmount = amount;
    ESDataSave& save = ESDataSave::Inst();
    save.Save<int>(Key("exchangeCost_", actorId), cost);
    save.Save<int>(Key("exchangeAmount_", actorId), amount);
    Brask::Domain::ViewRequest request{.name = GetProgressUIName(),
                                       .actorId = id,
                                       .workshopType = static_cast<int>(_workshopType),
                                       .time = time,
                                       .cost = cost,
                                       .amount = amount};
    _countDownUI = Brask::Domain::AskForView(request);
}

// A report of 0.4 stores 0.4 and false; one of -0.02 stores 0 and true. Both are saved, so an
// upgrade that has run out but not been collected survives a restart. The level itself is given
// only in OnWorkshopLevelUpEnd.
void WorkshopUpgrade::ChangeLevelUpTime(float time) {
    BRASK_PATCH_HOOK_VOID(PatchNo::WorkshopUpgrade_ChangeLevelUpTime, time);
    // The last report of a countdown can fall a little below zero: that is the end too.
    const bool ready = time <= 0;
    levelUpTime = ready ? 0.0f : time;
    isLevelUp = ready;
    ESDataSave& save = ESDataSave::Inst();
    save.Save<float>(Key("levelUpTime_", actorId), levelUpTime);
    save.Save<bool>(Key("isLevelUp_", actorId), isLevelUp);
}

void WorkshopUpgrade::SendLevelUpEvent(const char* event) const {
    // Statistics may be absent; the upgrade goes on without them.
    if (Qor::SDKStatistics* statistics = Qor::SDKHandler::Statistics())
        statistics->TraceUserEvent(event, "LevelUp", PlayerManager::GetBaseInfo());
}

void WorkshopUpgrade::HandlePlayerInRange(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::WorkshopUpgrade_HandlePlayerInRange);
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    // Set before the checks below, so that OnTriggerStay can try again once whatever held the view
    // back has passed, for instance when a countdown ends while the hero is standing here.
    _inRange = true;
    if (CanLevelUp() || _countDownUI) return;
    Brask::Domain::IScreenFacts* screens = Brask::Domain::ScreenFacts();
    if (!screens) return;
    Brask::Domain::ViewRequest request{.unit = _unit.Get(), .workshopType = static_cast<int>(_workshopType)};
    switch (_workshopType) {
        case WorkshopType::Exchange:
            request.name = "Forge";
            request.resourceId = ResourceId::Iron;
            request.targetResourceId = ResourceId::Copper;
            request.ratio = kExchangeRatio;
            request.flag = true;
            _levelUpUI = Brask::Domain::AskForView(request);
            break;
        case WorkshopType::Weapon:
            // While the success view is open no new upgrade view is requested. _inRange stays set,
            // so OnTriggerStay asks again after it has closed. The Tool case works the same way.
            if (screens->IsViewOpen("WeaponUpgradeSucess")) return;
            request.name = "WeaponUpgrade";
            _levelUpUI = Brask::Domain::AskForView(request);
            if (EventManager* events = EventManager::I()) events->TriggerEvent("WeaponLevelUp");
            SendLevelUpEvent("WeaponLevelUp");
            break;
        case WorkshopType::Tool:
            if (screens->IsViewOpen("ToolUpgradeSucess")) return;
            request.name = "ToolUpgrade";
            _levelUpUI = Brask::Domain::AskForView(request);
            SendLevelUpEvent("ToolLevelUp");
            break;
    }
}

void WorkshopUpgrade::OnTriggerEnter(Host::Collider* other) {
    HandlePlayerInRange(other);
    // The frame plays for the hero even when no view was opened, for example during a countdown.
    if (other && other->gameObject()->CompareTag("Player")) _frame.PlayEnter();
}

void WorkshopUpgrade::OnTriggerStay(Host::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player") || !_inRange) return;
    Brask::Domain::IScreenFacts* screens = Brask::Domain::ScreenFacts();
    // Runs repeatedly while the hero stands in the zone, so it first makes sure that no view or
    // upgrade is in the way. This also means that an upgrade view closed by hand comes back while
    // he stays.
    if (screens && !screens->IsViewOpen(GetUpgradeUIName()) && !CanLevelUp() && !_countDownUI)
        HandlePlayerInRange(other);
}

void WorkshopUpgrade::OnTriggerExit(Host::Collider* other) {
    BRASK_PATCH_HOOK_VOID(PatchNo::WorkshopUpgrade_OnTriggerExit);
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    _inRange = false;
    // Only the upgrade view goes; a countdown view stays up after the hero has left.
    Brask::Domain::DismissView(_levelUpUI.Get());
    _levelUpUI = nullptr;
    _frame.PlayExit();
}

void WorkshopUpgrade::OnShowLevelUpCountDown(EventData* data) {
    const EventData none;
    const EventData& d = data ? *data : none;
    const int id = d.GetParameter<int>("actorId");
    const float time = d.GetParameter<float>("time");
    // The event reaches every listening workshop, so the id picks out the one meant, and a
    // countdown already on show isn't replaced. The zeros are stored and saved as cost and amount,
    // since this kind of upgrade has neither.
    if (!_countDownUI && id == actorId) ShowProgress(time, id, 0, 0);
}

void WorkshopUpgrade::OnShowExchangeLevelUpCountDown(EventData* data) {
    const EventData none;
    const EventData& d = data ? *data : none;
    const int id = d.GetParameter<int>("actorId");
    const float time = d.GetParameter<float>("time");
    const int cost = d.GetParameter<int>("exchangeCost");
    const int amount = d.GetParameter<int>("exchangeAmount");
    // Same conditions as for the plain countdown, but the event's own cost and amount are kept.
    if (!_countDownUI && id == actorId) ShowProgress(time, id, cost, amount);
}

void WorkshopUpgrade::OnWorkshopLevelUpEnd(EventData* data) {
    BRASK_PATCH_HOOK_VOID(PatchNo::WorkshopUpgrade_OnWorkshopLevelUpEnd);
    const EventData none;
    if ((data ? *data : none).GetParameter<int>("actorId") != actorId) return;
    // Only a countdown that ran out levels up, once: a repeated end (a second press, a replayed
    // event) or one for a workshop with no upgrade under way gives nothing.
    if (!isLevelUp) return;
    if (PlayerManager* player = PlayerManager::I()) {
        // An Exchange workshop matches neither line: its end raises no level and just clears the
        // flag.
        if (_workshopType == WorkshopType::Weapon) player->SetWeaponLv(player->WeaponLv() + 1);
        if (_workshopType == WorkshopType::Tool) player->SetHummerLv(player->HummerLv() + 1);
    }
    // Cleared and saved together, so a repeated end stops at the check above, even after a
    // restart.
    isLevelUp = false;
    ESDataSave::Inst().Save<bool>(Key("isLevelUp_", actorId), false);
}

void WorkshopUpgrade::Update() {
    // Both views take their place from _root and not from this object; without a root neither is
    // moved.
    if (const Host::GameObject* root = _root.Get()) {
        MapZoneView::Place(_levelUpUI.Get(), root->transform()->position(), _offectVector);
        MapZoneView::Place(_countDownUI.Get(), root->transform()->position(), _offectVector);
    }
}
