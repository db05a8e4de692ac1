// TaskConditionArgs and its records: the argument records of a task condition, an actor id and a
// task type with what each kind adds. Plain values; main thread.
#pragma once

#include "game/Script/Game/Enum/GameEnum.h"
#include "host/object/Object.h"

namespace Host {
class GameObject;
}

// Common base of the condition records. Its constructor is protected, so a record is made through
// one of the derived kinds.
class TaskConditionArgs {
public:
    // Virtual so that a derived record can be deleted through a base pointer, which also makes the
    // type usable with dynamic_cast.
    virtual ~TaskConditionArgs() = default;
    int ActorId = 0;
    // No constructor here takes it: it stays 0 until the code that makes the record assigns it.
    int TaskType = 0;

protected:
    explicit TaskConditionArgs(int actorId) : ActorId(actorId) {}
};

class ActorTaskConditionArgs : public TaskConditionArgs {
public:
    ActorTaskConditionArgs(int actorId, int amount) : TaskConditionArgs(actorId), Amount(amount) {}
    int Amount;
};

// Adds no data; the separate type is what tells it from the other kinds that carry an actor id
// alone.
class DefaultTaskConditionArgs : public TaskConditionArgs {
public:
    explicit DefaultTaskConditionArgs(int actorId) : TaskConditionArgs(actorId) {}
};

class ResourceTaskConditionArgs : public TaskConditionArgs {
public:
    ResourceTaskConditionArgs(int actorId, Brask::GameEnum::ResourceId resourceId, int amount)
        : TaskConditionArgs(actorId), ResourceId(resourceId), Amount(amount) {}
    Brask::GameEnum::ResourceId ResourceId;
    int Amount;
};

// Holds the same data as the default record and differs from it by type only.
class LocationTaskConditionArgs : public TaskConditionArgs {
public:
    explicit LocationTaskConditionArgs(int actorId) : TaskConditionArgs(actorId) {}
};

class CollectTaskConditionArgs : public TaskConditionArgs {
public:
    CollectTaskConditionArgs(int actorId, int collectNum, Host::GameObject* collectObject)
        : TaskConditionArgs(actorId), CollectObject(collectObject), CollectNum(collectNum) {}
    // Declared before CollectNum, as in the initializer list, though the constructor takes the
    // number first.
    Host::Ref<Host::GameObject> CollectObject;
    int CollectNum;
};

class FinishTaskConditionArgs : public TaskConditionArgs {
public:
    FinishTaskConditionArgs(int actorId, Host::GameObject* oldBridge, Host::GameObject* newBridge,
                            Host::GameObject* newBridgeEffect, Host::GameObject* navObstacal)
        : TaskConditionArgs(actorId),
          OldBridge(oldBridge),
          NewBridge(newBridge),
          NewBridgeEffect(newBridgeEffect),
          NavObstacal(navObstacal) {}
    Host::Ref<Host::GameObject> OldBridge;
    Host::Ref<Host::GameObject> NewBridge;
    Host::Ref<Host::GameObject> NewBridgeEffect;
    Host::Ref<Host::GameObject> NavObstacal;
};
