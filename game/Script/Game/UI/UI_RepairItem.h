// UI_RepairItem: one material row of a gate's repair panel. Unlike the statue's rows it shows its
// hand hint while enough is stored, saves under "RepairItem_" + the row's object name, and a
// delivery records itself (delivered status, the task's submitted amount, the gain on the HUD)
// before it pays, so that the HUD sees the gain before the payment; at the end of the arrival clip
// the panel redraws ("RefreshRepairUI"). A gate is repaired once: nothing resets the rows.
// Main thread.
#pragma once

#include "game/Script/Game/UI/UI_MaterialItem.h"
#include "host/object/Object.h"

class HandTip;

class UI_RepairItem : public UI_MaterialItem {
public:
    Host::Ref<HandTip> _handTip;

protected:
    const char* KeyPrefix() const override { return "RepairItem_"; }
    const char* RefreshEvent() const override { return "RefreshRepairUI"; }
    void Deliver() override;
    void OnSufficientDrawn() override;

private:
    static const Host::TypeRegistration reflection_;
};
