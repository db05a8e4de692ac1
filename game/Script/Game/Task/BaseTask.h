// BaseTask: the common part of every task of the chain: its row id, actor id and type, the
// finished, committed and condition flags, the progress with its target, and the default steps:
// entry does nothing, the frame step announces a change of progress, completion writes the log
// line. Setting IsFinished to true runs OnCompleted once per change. Each type's own steps are
// patchable by their numbers (TaskPatchNumbers.h), given the task's id. Main thread.
#pragma once

#include <string>

#include "game/Script/Game/Interface/ITask.h"

class BaseTask : public ITask {
public:
    using TaskType = Brask::GameEnum::TaskType;

    BaseTask(int id, int actorId, TaskType type, std::string description);

    int Id() const final { return _id; }
    int ActorId() const final { return _actorId; }
    bool IsFinished() const final { return _isFinished; }
    // A change to true runs OnCompleted at once; setting the stored value again does nothing.
    void SetIsFinished(bool value) final;
    bool IsCommit() const final { return _isCommit; }
    void SetIsCommit(bool value) final { _isCommit = value; }
    TaskType Type() const final { return _type; }
    const std::string& Description() const final { return _description; }
    void SetDescription(std::string value) final { _description = std::move(value); }
    float Progress() const final { return _progress; }
    void SetProgress(float value) final { _progress = value; }
    float ProgressTarget() const final { return _progressTarget; }
    void SetProgressTarget(float value) final { _progressTarget = value; }
    bool ConditionFinished() const final { return _conditionFinished; }
    void SetConditionFinished(bool value) final { _conditionFinished = value; }
    bool CheckCondition(int id) const final { return id == _id && _conditionFinished; }

    // Logs "任务 {id} 完成: {description}".
    void OnCompleted() override;
    void OnEnter() override {}
    // Raises "ShowTaskProgress" when the progress differs from the last one announced.
    void Update() override;

protected:
    // "ShowTaskProgress" with the progress and its target.
    void RaiseProgress() const;

private:
    int _id;
    int _actorId;
    bool _isFinished = false;
    TaskType _type;
    std::string _description;
    float _progress = 0;
    float _progressLast = 0;
    float _progressTarget = 0;
    bool _isCommit = false;
    bool _conditionFinished = false;
};
