// TriggerConfig: one trigger rule of the Trigger table: when it fires (its kind and the task id it
// waits for) and what it does (play a timeline, lift a fog for an agent type, show a monster
// group). A plain value; main thread.
#pragma once

#include <string>

#include "game/Script/Game/Enum/GameEnum.h"

struct TriggerConfig {
    Brask::GameEnum::TriggerType triggerType{};
    int triggerParameter = 0;
    Brask::GameEnum::TriggerEventType eventType{};
    std::string eventParameter;
    int eventParameter2 = 0;
};
