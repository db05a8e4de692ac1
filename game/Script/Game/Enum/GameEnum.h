// Brask::GameEnum: the game's shared enumerations. The tables and the save file carry their values
// as integers; save keys that name a value use the names written here. Any thread.
#pragma once

#include "host/base/EnumNames.h"

namespace Brask {

// Groups the enumerations in one class, so they are written as GameEnum::UnitState and the like,
// and then registers their names with the host at namespace level. Values are spelled out, so
// adding an enumerator in the middle does not renumber the others; changing an existing number
// would change the meaning of integers already stored. A new enumerator has to be entered twice,
// in its enum and in its name list below.
class GameEnum {
public:
    enum class UnitState {
        None = 0,
        Idle = 1,
        Run = 2,
        Attack = 3,
        Dead = 4,
        Hit = 5,
        Collect = 6,
        UnCollect = 7,
        Rescue = 8,
        BeAttack = 9,
        Pray = 10,
        NavPath = 11,
        AthenaDefend = 12
    };
    // The values form two separate runs, 1 to 7 and 101 to 109, so they cannot serve as a dense
    // array index or be looped over from first to last.
    enum class ResourceId {
        None = 0,
        Meat = 1,
        Wood = 2,
        Stone = 3,
        Iron = 4,
        Food = 5,
        Coin = 6,
        Copper = 7,
        ToolBag = 101,
        SpearBadge = 102,
        ShieldBadge = 103,
        OwlBadge = 104,
        VictoryBadge = 105,
        RedGem = 106,
        YellowGem = 107,
        BlueGem = 108,
        PurpleGem = 109
    };
    // There is no None here: a zero-initialized value reads as Player.
    enum class UnitType { Player = 0, Enemy = 1, Resource = 2, Object = 3, NavPoint = 4, Npc = 5, Athena = 6 };
    // Numbering starts at 1, so a zero-initialized value matches no task type.
    enum class TaskType {
        Destroy = 1,
        Upgrade = 2,
        Explore = 3,
        Deliver = 4,
        Finish = 5,
        Collect = 6,
        Rescue = 7,
        Repair = 8,
        Activate = 9,
        Defend = 10,
        WeaponUpgrade = 11,
        Exchange = 12,
        Pray = 13,
        AthenaUpgrade = 14,
        Gems = 15
    };
    enum class SpawnerState { Idle = 0, Running = 1, Paused = 2, Completed = 3 };
    enum class ResourceLoadType { ResourcesFolder = 0, StreamingAssets = 1, RemoteServer = 2 };
    // Zero is not a named value here either, so a variable of this type needs an explicit start
    // value.
    enum class DamageType { Normal = 1, Crit = 2, Cure = 3 };
    enum class UnitTriggerType { EnterDistance = 0, TargetLost = 1, AllEnemyDead = 2 };
    enum class TriggerMode { Once = 0, Multiple = 1 };
    enum class ItemStatus { Available = 0, Unavailable = 1, Owned = 2 };
    enum class TriggerType { TaskFinish = 1, Timeline = 2, GameEnter = 3, TaskFinishOnce = 4 };
    // Not interchangeable with TriggerType: Timeline is 1 here but 2 there, so an integer must be
    // read with the enum it was written for.
    enum class TriggerEventType { Timeline = 1, FogDeactivate = 2, Monster = 3 };
    enum class BuildingType { Shop = 1, Statue = 2 };
    enum class BgState { Insufficient = 0, Sufficient = 1, Repaired = 2 };
    enum class WorkshopType { Tool = 1, Weapon = 2, Exchange = 3 };
    // These are effect kinds, not skill ids; SkillEffectFactory::ParseEffectTypeFromInfo maps one
    // to the other, for example skill id 3 to AttackPower, which is 2. MoveSpeed and Defense have
    // no effect class in the factory's map, so asking it for them gives null.
    enum class SkillEffectType {
        None = 0,
        MaxHealth = 1,
        AttackPower = 2,
        CriticalRate = 3,
        SkillComponent = 4,
        MoveSpeed = 5,
        Defense = 6
    };
    enum class SkillState { Locked = 0, Unlocked = 1, Active = 2 };
};

// The macro sees only the names passed to it, so each list must be kept in step with its enum by
// hand. Renaming an entry also changes the save keys that use the name.
HOST_ENUM_NAMES(GameEnum::UnitState, None, Idle, Run, Attack, Dead, Hit, Collect, UnCollect, Rescue, BeAttack, Pray,
                NavPath, AthenaDefend);
HOST_ENUM_NAMES(GameEnum::ResourceId, None, Meat, Wood, Stone, Iron, Food, Coin, Copper, ToolBag, SpearBadge,
                ShieldBadge, OwlBadge, VictoryBadge, RedGem, YellowGem, BlueGem, PurpleGem);
HOST_ENUM_NAMES(GameEnum::UnitType, Player, Enemy, Resource, Object, NavPoint, Npc, Athena);
HOST_ENUM_NAMES(GameEnum::TaskType, Destroy, Upgrade, Explore, Deliver, Finish, Collect, Rescue, Repair, Activate,
                Defend, WeaponUpgrade, Exchange, Pray, AthenaUpgrade, Gems);
HOST_ENUM_NAMES(GameEnum::SpawnerState, Idle, Running, Paused, Completed);
HOST_ENUM_NAMES(GameEnum::ResourceLoadType, ResourcesFolder, StreamingAssets, RemoteServer);
HOST_ENUM_NAMES(GameEnum::DamageType, Normal, Crit, Cure);
HOST_ENUM_NAMES(GameEnum::UnitTriggerType, EnterDistance, TargetLost, AllEnemyDead);
HOST_ENUM_NAMES(GameEnum::TriggerMode, Once, Multiple);
HOST_ENUM_NAMES(GameEnum::ItemStatus, Available, Unavailable, Owned);
HOST_ENUM_NAMES(GameEnum::TriggerType, TaskFinish, Timeline, GameEnter, TaskFinishOnce);
HOST_ENUM_NAMES(GameEnum::TriggerEventType, Timeline, FogDeactivate, Monster);
HOST_ENUM_NAMES(GameEnum::BuildingType, Shop, Statue);
HOST_ENUM_NAMES(GameEnum::BgState, Insufficient, Sufficient, Repaired);
HOST_ENUM_NAMES(GameEnum::WorkshopType, Tool, Weapon, Exchange);
// All seven kinds are listed, including the two that the factory cannot create.
HOST_ENUM_NAMES(GameEnum::SkillEffectType, None, MaxHealth, AttackPower, CriticalRate, SkillComponent, MoveSpeed,
                Defense);
HOST_ENUM_NAMES(GameEnum::SkillState, Locked, Unlocked, Active);

}  // namespace Brask
