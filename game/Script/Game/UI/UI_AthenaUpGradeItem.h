// UI_AthenaUpGradeItem: one material row of the statue's upgrade view. A delivery pays first, then
// marks the row delivered and saves it under "AthenaUpGradeItem_" + the row's object name; at the
// end of the arrival clip the upgrade view redraws ("RefreshAthenaUpGradeUI"). The upgrade resets
// every row for the next level. Main thread.
#pragma once

#include "game/Script/Game/UI/UI_MaterialItem.h"

class UI_AthenaUpGradeItem : public UI_MaterialItem {
public:
    // The row starts empty again for the next level: Unavailable, saved.
    void InitItemStatus();

protected:
    const char* KeyPrefix() const override { return "AthenaUpGradeItem_"; }
    const char* RefreshEvent() const override { return "RefreshAthenaUpGradeUI"; }
    void Deliver() override;

private:
    static const Host::TypeRegistration reflection_;
};
