#include "game/Script/Game/UI/UI_WorkshopUpgradeProgress.h"

const Host::TypeRegistration UI_WorkshopUpgradeProgress::reflection_ =
    Host::RegisterType<UI_WorkshopUpgradeProgress>("UI_WorkshopUpgradeProgress").Base<Host::Behaviour>();

void UI_WorkshopUpgradeProgress::LevelUpCountDown(float time, int actorId, int workshopType, int exchangeCost,
                                                  int exchangeAmount) {
    _levelUpTime = time;
    _actorId = actorId;
    _workshopType = workshopType;
    _exchangeCost = exchangeCost;
    _exchangeAmount = exchangeAmount;
}
