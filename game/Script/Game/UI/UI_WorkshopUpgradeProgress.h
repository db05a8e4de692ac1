// UI_WorkshopUpgradeProgress: a workshop's countdown view ("ToolUpgradeProgress",
// "WeaponUpgradeProgress", "ForgeProgress"), opened by the workshop zone when a countdown starts
// or resumes. This form keeps the countdown it was started with; the counting, its reports to the
// zone and the level-up button come with the workshop level-up screens. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

class UI_WorkshopUpgradeProgress : public Host::Behaviour {
public:
    // Called by the zone right after opening the view: `time` seconds left; `workshopType` is a
    // WorkshopType value; the exchange cost and amount are 0 for a tool or weapon upgrade.
    void LevelUpCountDown(float time, int actorId, int workshopType, int exchangeCost, int exchangeAmount);

    float Time() const { return _levelUpTime; }
    int ActorId() const { return _actorId; }
    int WorkshopType() const { return _workshopType; }
    int ExchangeCost() const { return _exchangeCost; }
    int ExchangeAmount() const { return _exchangeAmount; }

private:
    static const Host::TypeRegistration reflection_;
    float _levelUpTime = 0;
    int _actorId = 0;
    int _workshopType = 0;
    int _exchangeCost = 0;
    int _exchangeAmount = 0;
};
