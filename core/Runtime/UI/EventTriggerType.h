// Qor::EventTriggerType: the kinds of pointer event a listener raises (numbered as stored).
#pragma once

#include "host/base/EnumNames.h"

namespace Qor {

enum class EventTriggerType {
    Up = 0,
    Down = 1,
    Click = 2,
    BeginDrag = 3,
    Drag = 4,
    EndDrag = 5,
    Select = 6,
    Deselect = 7,
    LongPressBegin = 8,
    LongPressInProgress = 9,
    LongPressInterrupt = 10,
    LongPressEnd = 11,
    NumEventTrigger = 12,
};
HOST_ENUM_NAMES(EventTriggerType, Up, Down, Click, BeginDrag, Drag, EndDrag, Select, Deselect, LongPressBegin,
                LongPressInProgress, LongPressInterrupt, LongPressEnd, NumEventTrigger);

}  // namespace Qor
