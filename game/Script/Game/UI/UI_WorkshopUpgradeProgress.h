// UI_WorkshopUpgradeProgress: a workshop's countdown view ("ToolUpgradeProgress",
// "WeaponUpgradeProgress", "ForgeProgress"), opened by the workshop zone when a countdown starts
// or resumes. It counts the scaled game time down, reports what is left to the zone about once a
// second (the zone saves it), and when done its button completes the upgrade or, at the forge,
// pays the iron and grants the copper. Main thread.
#pragma once

#include "game/Script/Game/Interface/IRequestedView.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

class HandTip;
class WorkshopUpgrade;

class UI_WorkshopUpgradeProgress : public Host::Behaviour, public IRequestedView {
public:
    // Fills the view from the request the game's logic asked for it with.
    void OnRequested(const Brask::Domain::ViewRequest& request) override;
    // Called by the zone right after opening the view: `time` seconds left; `workshopType` is a
    // WorkshopType value; the exchange cost and amount are 0 for a tool or weapon upgrade. An
    // actor id without a workshop starts nothing.
    void LevelUpCountDown(float time, int actorId, int workshopType, int exchangeCost, int exchangeAmount);
    // The finished button: "WorkshopLevelUpEnd", the result view or the forge's exchange, then
    // "ShowWorkshopLevelUpRes" and the view closes.
    void LevelUp();

    float Time() const { return _levelUpTime; }
    bool IsLevelUp() const { return _isLevelUp; }
    int ActorId() const { return actorId; }
    int WorkshopType() const { return workshopType; }
    int ExchangeCost() const { return exchangeCost; }
    int ExchangeAmount() const { return exchangeAmount; }

    // Scene references of the template.
    Host::Ref<Host::Image> workshopIcon;
    Host::Ref<Host::Text> timeText;
    Host::Ref<Host::Button> levelUpBtn;
    Host::Ref<Host::Image> slider;
    Host::Ref<Host::GameObject> proRoot;
    Host::Ref<HandTip> _handTip;

protected:
    void Awake() override;

private:
    Host::Routine LevelUpCountDownCoroutine();
    void DrawRunning();
    void DrawFinished();
    // Pays at most the iron stored now and grants the copper those lots make.
    void FinishExchange();

    static const Host::TypeRegistration reflection_;
    float _levelUpTime = 0;
    float _levelUpTimeMax = 0;
    bool _isLevelUp = false;
    int actorId = 0;
    int workshopType = 0;
    int exchangeCost = 0;
    int exchangeAmount = 0;
    Host::Ref<::WorkshopUpgrade> workshopUpgrade;
};
