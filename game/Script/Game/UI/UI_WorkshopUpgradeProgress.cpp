/*
 * Runs a workshop's timed job from start to reward. OnRequested and LevelUpCountDown store the job
 * and start one coroutine, which lowers _levelUpTime frame by frame, redraws the view and passes
 * the remaining time to the zone. At zero the coroutine shows the button, and LevelUp then
 * announces the end, hands out the result and closes the view. The stored type, cost and amount
 * link the two halves: the countdown records them and LevelUp reads them only when the button is
 * pressed.
 */
#include "game/Script/Game/UI/UI_WorkshopUpgradeProgress.h"

#include <algorithm>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Enum/GameEnum.h"
#include "game/Script/Game/Manager/EventManager.h"
#include "game/Script/Game/Manager/PlayerManager.h"
#include "game/Script/Game/Map/MapManager.h"
#include "game/Script/Game/Map/WorkshopUpgrade.h"
#include "game/Script/Game/UI/HandTip.h"
#include "game/Script/Game/UI/UIManager.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"
#include "game/Script/Game/Util/GameUtil.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"

using ResourceId = Brask::GameEnum::ResourceId;
using Kind = Brask::GameEnum::WorkshopType;

namespace PatchNo = Brask::HotFix::PatchNo;

// LevelUp is registered by name because nothing in this class attaches it to the button.
const Host::TypeRegistration UI_WorkshopUpgradeProgress::reflection_ =
    Host::RegisterType<UI_WorkshopUpgradeProgress>("UI_WorkshopUpgradeProgress")
        .Base<Host::Behaviour>()
        .Field("workshopIcon", &UI_WorkshopUpgradeProgress::workshopIcon)
        .Field("timeText", &UI_WorkshopUpgradeProgress::timeText)
        .Field("levelUpBtn", &UI_WorkshopUpgradeProgress::levelUpBtn)
        .Field("slider", &UI_WorkshopUpgradeProgress::slider)
        .Field("proRoot", &UI_WorkshopUpgradeProgress::proRoot)
        .Field("_handTip", &UI_WorkshopUpgradeProgress::_handTip)
        .Method("LevelUp", &UI_WorkshopUpgradeProgress::LevelUp);

namespace {

// Upper limit on the copper icons dropped by one exchange, not on the copper granted.
constexpr int kMostDrops = 6;

// Without an event manager the event is dropped silently. `data` is passed by pointer, so a
// caller's local EventData has to live until this returns.
void Raise(const char* name, EventData* data = nullptr) {
    if (EventManager* events = EventManager::I()) events->TriggerEvent(name, data);
}

}  // namespace

void UI_WorkshopUpgradeProgress::Awake() {
    if (Host::Button* button = levelUpBtn.Get()) button->gameObject()->SetActive(false);
}

// The zone is looked up before the job is stored, because the reports and the place of the copper
// drops depend on it.
void UI_WorkshopUpgradeProgress::LevelUpCountDown(float time, int id, int type, int cost, int amount) {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_WorkshopUpgradeProgress_LevelUpCountDown, time, id, type, cost, amount);
    actorId = id;
    MapManager* map = MapManager::I();
    workshopUpgrade = map ? map->GetWorkshopById(id) : nullptr;
    if (!workshopUpgrade) return;
    workshopType = type;
    exchangeCost = cost;
    exchangeAmount = amount;
    if (Host::Button* button = levelUpBtn.Get()) button->gameObject()->SetActive(false);
    // The full bar stands for the time handed in, so a countdown resumed with 30 seconds left
    // starts with an empty bar and fills over those 30 seconds.
    _levelUpTime = _levelUpTimeMax = time;
    if (Host::Image* icon = workshopIcon.Get()) {
        // Only weapon and tool jobs set an icon, always that of level 1; for an exchange the image
        // keeps its sprite.
        if (type == static_cast<int>(Kind::Weapon)) icon->SetSprite(GameUtil::LoadWeaponSprite(1));
        if (type == static_cast<int>(Kind::Tool)) icon->SetSprite(GameUtil::LoadToolSprite(1));
    }
    StartCoroutine(LevelUpCountDownCoroutine());
}

// Loops without an exit of its own: after the time is up it keeps drawing the finished state each
// frame.
Host::Routine UI_WorkshopUpgradeProgress::LevelUpCountDownCoroutine() {
    float lastReport = Host::Time::time();
    if (WorkshopUpgrade* zone = workshopUpgrade.Get()) zone->ChangeLevelUpTime(_levelUpTime);
    if (_levelUpTime > 0) DrawRunning();
    while (true) {
        co_yield nullptr;
        // An inactive view neither loses time nor redraws, so the countdown pauses while it is
        // hidden.
        if (!gameObject()->activeSelf()) continue;
        if (_levelUpTime > 0) {
            _levelUpTime -= Host::Time::DeltaTime();
            // The gap is measured from the last actual report, so reports are at least one second
            // apart however long the frames are.
            if (Host::Time::time() - lastReport >= 1) {
                if (WorkshopUpgrade* zone = workshopUpgrade.Get()) zone->ChangeLevelUpTime(_levelUpTime);
                lastReport = Host::Time::time();
            }
            DrawRunning();
        } else {
            // _isLevelUp makes the closing report of 0 happen once, although this branch runs on
            // each later frame.
            if (!_isLevelUp) {
                _isLevelUp = true;
                if (WorkshopUpgrade* zone = workshopUpgrade.Get()) zone->ChangeLevelUpTime(0);
            }
            DrawFinished();
        }
    }
}

// With 60 seconds in total and 15 left the bar is at 1 - 15/60 = 0.75. The check on the maximum
// avoids dividing by zero.
void UI_WorkshopUpgradeProgress::DrawRunning() {
    if (Host::Image* bar = slider.Get())
        bar->SetFillAmount(_levelUpTimeMax > 0 ? 1 - _levelUpTime / _levelUpTimeMax : 1.0f);
    if (Host::Text* text = timeText.Get()) text->SetText(GameUtil::ConvertSecondsToTimeFormat(_levelUpTime));
    if (Host::GameObject* root = proRoot.Get()) root->SetActive(true);
}

void UI_WorkshopUpgradeProgress::DrawFinished() {
    if (Host::Image* bar = slider.Get()) bar->SetFillAmount(1);
    if (Host::Button* button = levelUpBtn.Get()) button->gameObject()->SetActive(true);
    if (HandTip* tip = _handTip.Get()) tip->ShowHandTips();
    if (Host::GameObject* root = proRoot.Get()) root->SetActive(false);
}

void UI_WorkshopUpgradeProgress::LevelUp() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_WorkshopUpgradeProgress_LevelUp);
    EventData end;
    end.AddParameter("actorId", actorId);
    end.AddParameter("workshopType", workshopType);
    // Has to come before the result view opens, since that view reads the level as already raised.
    Raise("WorkshopLevelUpEnd", &end);
    UIManager* ui = UIManager::I();
    switch (static_cast<Kind>(workshopType)) {
        case Kind::Tool:
            if (ui) ui->OpenView("ToolUpgradeSucess");
            break;
        case Kind::Weapon:
            if (ui) ui->OpenView("WeaponUpgradeSucess");
            Raise("WeaponLevelUp");
            break;
        case Kind::Exchange: FinishExchange(); break;
        default: break;
    }
    Raise("ShowWorkshopLevelUpRes");
    UIManager::Close(gameObject());
}

// Example: 10 iron for 3 copper with 7 iron left gives 7 * 3 / 10 = 2 copper, costing (2 * 10 + 2)
// / 3 = 7 iron.
void UI_WorkshopUpgradeProgress::FinishExchange() {
    PlayerManager* player = PlayerManager::I();
    if (!player) return;
    ResourceManager& store = player->resourceManager;
    const Resource* iron = store.GetResourceById(ResourceId::Iron);
    const int have = iron ? std::max(0, iron->amount) : 0;
    // The iron may have been spent while the countdown ran: only the whole lots it still covers
    // are made, so no stock goes below zero and no copper comes for nothing.
    int amount = std::max(0, exchangeAmount);
    int cost = std::max(0, exchangeCost);
    if (cost > have) {
        // The product is taken in 64 bits so that large stocks don't overflow int. `cost` is above
        // `have`, which is at least 0, so the divisor is positive.
        const auto lots = amount > 0 ? static_cast<int>(static_cast<long long>(have) * amount / cost) : 0;
        // Rounds the price up, in the store's favour; it still can't exceed `have`, because `lots`
        // was rounded down.
        cost = amount > 0 ? static_cast<int>((static_cast<long long>(lots) * cost + amount - 1) / amount) : 0;
        amount = lots;
    }
    if (cost > 0) store.ChangeResource(ResourceId::Iron, -cost, false);
    if (amount > 0) store.ChangeResource(ResourceId::Copper, amount, false);
    if (amount >= 1) {
        // 4 copper gives 4 icons, 20 copper gives 6.
        const int drops = std::min(amount, kMostDrops);
        WorkshopUpgrade* zone = workshopUpgrade.Get();
        const Host::Vector3 at = zone ? zone->transform()->position() : Host::Vector3{};
        // The icons share the copper gained between them.
        if (MapManager* map = MapManager::I()) map->CreateItemDrops(at, Resource(ResourceId::Copper, amount), drops);
        player->taskDataManager.AddExchangeAmount(ResourceId::Copper, amount);
    }
}

// All checks sit in LevelUpCountDown, so a request and a direct call behave alike.
void UI_WorkshopUpgradeProgress::OnRequested(const Brask::Domain::ViewRequest& request) {
    LevelUpCountDown(request.time, request.actorId, request.workshopType, request.cost, request.amount);
}
