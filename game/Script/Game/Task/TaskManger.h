// TaskManger: the scene manager that runs the chain of tasks built from the Task table. It
// resumes at the saved position on its first frame, steps the current task every frame, tests it
// every physics step, and on completion announces it, saves the new position, enters the next
// task and marks its target with arrows; half a second later it shows the next task and tests it
// once more. Reached through TaskManger::I(). Main thread.
#pragma once

#include <memory>
#include <vector>

#include "game/Script/Game/Interface/ITask.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"

namespace Host {
class GameObject;
class Template;
}  // namespace Host

class TaskManger : public Qor::SingletonMonoBehaviour<TaskManger> {
public:
    int CurrentTaskIndex() const { return _currentTaskIndex; }
    // None at or past the end of the chain.
    ITask* CurrentTask() const;
    bool IsFinish() const;
    // The first task of the chain with `id`, or none.
    ITask* GetTaskById(int id) const;
    const std::vector<std::shared_ptr<ITask>>& Tasks() const { return tasks; }

    // Builds the chain from the Task table and resumes at the saved position; a negative saved
    // position (a damaged save) reads as 0 with a warning.
    void InitializeTasks();
    void ActivateCurrentTask();
    void CheckTaskCondition();
    void CompleteCurrentTask();
    void UpdateTaskProgress();
    // One arrow over every active unit with `actorId` that is not a navigation point.
    void ShowTaskArrow(int actorId);
    // Destroys every placed arrow, whatever its actor id.
    void HideTaskArrow(int actorId = 0);
    Host::Routine DelayShowTask();

    // Set per scene object.
    std::shared_ptr<Host::Template> _taskArrowPrefab;
    float delayTime = 0.5f;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    static const Host::TypeRegistration reflection_;
    void RaiseTaskAnim(const char* animName);
    std::vector<std::shared_ptr<ITask>> tasks;
    int _currentTaskIndex = 0;
    std::vector<Host::Ref<Host::GameObject>> _taskArrows;
};
