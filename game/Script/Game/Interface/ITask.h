// ITask: one task of the progression chain, as the chain runner drives it: its identity, its
// finished and committed flags, its progress, and the condition test, entry, completion and
// per-frame steps. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Enum/GameEnum.h"

class ITask {
public:
    virtual ~ITask() = default;

    virtual int Id() const = 0;
    virtual int ActorId() const = 0;
    virtual bool IsFinished() const = 0;
    virtual void SetIsFinished(bool value) = 0;
    virtual bool IsCommit() const = 0;
    virtual void SetIsCommit(bool value) = 0;
    virtual Brask::GameEnum::TaskType Type() const = 0;
    virtual const std::string& Description() const = 0;
    virtual void SetDescription(std::string value) = 0;
    virtual float Progress() const = 0;
    virtual void SetProgress(float value) = 0;
    virtual float ProgressTarget() const = 0;
    virtual void SetProgressTarget(float value) = 0;
    virtual bool ConditionFinished() const = 0;
    virtual void SetConditionFinished(bool value) = 0;
    // True when `id` is this task's own id and its condition is met.
    virtual bool CheckCondition(int id) const = 0;
    // Reads the task's inputs again: progress, and the condition when it holds.
    virtual void TriggerCondition() = 0;
    virtual void OnCompleted() = 0;
    virtual void OnEnter() = 0;
    virtual void Update() = 0;
};
