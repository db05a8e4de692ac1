// TriggerConfig: one trigger rule of the Trigger table: when it fires (its kind and the task id it
// waits for) and what it does (play a timeline, lift a fog for an agent type, show a monster
// group). Rules made from the table never wait and carry the once-only flag set; a finished-task
// rule made by code with a delay runs its action that many seconds after its task completes. The
// once-only flag is kept with the rule and read by nothing. A plain value; main thread.
#pragma once

#include <string>

#include "game/Script/Game/Enum/GameEnum.h"

struct TriggerConfig {
    Brask::GameEnum::TriggerType triggerType{};
    int triggerParameter = 0;
    Brask::GameEnum::TriggerEventType eventType{};
    std::string eventParameter;
    int eventParameter2 = 0;
    // Seconds of game time a TaskFinish rule waits before its action; 0 runs it at once.
    float delay = 0;
    bool triggerOnce = true;
};
