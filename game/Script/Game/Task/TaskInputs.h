// TaskInputs: what the tasks read of the world: the saved task counters and marks, the hammer,
// weapon and statue levels, and the map object a task is about. Missing managers read as 0, false
// or none. Main thread.
#pragma once

#include "game/Script/Game/Enum/GameEnum.h"

class Unit;
namespace Brask {
class TaskDataManager;
}

struct TaskInputs {
    using ResourceId = Brask::GameEnum::ResourceId;

    static Brask::TaskDataManager* Data();
    static bool IsTriggered(Brask::GameEnum::TaskType type, int actorId);
    static int DeleteAmount(int actorId);
    static int SubmitAmount(ResourceId id);
    static int ExchangeAmount(ResourceId id);
    static int CollectAmount(int key);
    // The hammer level of the hero's tool; 0 without a hero or a tool.
    static int HammerLevel();
    static int WeaponLevel();
    static int AthenaLevel();
    // The map object (unit type Object) of `actorId`, by the map's smart search.
    static Unit* ActorUnit(int actorId);
    // Shows or hides the unit's object; nothing for none.
    static void SetShown(Unit* unit, bool shown);
};
