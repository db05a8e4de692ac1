#include "game/Script/Game/UI/UI_AthenaUpGradeItem.h"

const Host::TypeRegistration UI_AthenaUpGradeItem::reflection_ =
    Host::RegisterType<UI_AthenaUpGradeItem>("UI_AthenaUpGradeItem").Base<UI_MaterialItem>();

void UI_AthenaUpGradeItem::InitItemStatus() {
    SaveStatus(Status::Unavailable);
}

void UI_AthenaUpGradeItem::Deliver() {
    Pay();
    MarkOwned();
    RaiseGain();
    StartFlight();
}
