/*
 * Adds to UI_MaterialItem what is particular to the statue's rows: a saved reset and the order of
 * a delivery's steps.
 */
#include "game/Script/Game/UI/UI_AthenaUpGradeItem.h"

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/UIPatchNumbers.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration UI_AthenaUpGradeItem::reflection_ =
    Host::RegisterType<UI_AthenaUpGradeItem>("UI_AthenaUpGradeItem").Base<UI_MaterialItem>();

// Repair calls this within its save batch.
void UI_AthenaUpGradeItem::InitItemStatus() {
    BRASK_PATCH_HOOK_VOID(PatchNo::UI_AthenaUpGradeItem_InitItemStatus);
    SaveStatus(Status::Unavailable);
}

void UI_AthenaUpGradeItem::Deliver() {
    Pay();
    MarkOwned();
    RaiseGain();
    StartFlight();
}
