// UI_Task: the task panel's companion on the HUD's task panel object. It plays the panel's
// "TaskStart" and "TaskFinish" clips when the task chain raises "PlayTaskAnim" and chooses which
// of the two sub-panels (required materials, required tool) the current task shows. Main thread.
#pragma once

#include "game/Script/Game/Manager/EventData.h"
#include "host/anim/Animation.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"

class UI_Task : public Host::Behaviour {
public:
    // Shows each sub-panel whose mark the current task's row sets, then raises "ShowTaskInfo";
    // nothing without a current task.
    void ShowTaskTips();
    // Hides both sub-panels.
    void ShowTaskHideAll();
    // "PlayTaskAnim": "TaskStart" hides both sub-panels, "TaskFinish" chooses them again; then the
    // clip of that name plays. Nothing without data or without the animation.
    void PlayTaskAnim(EventData* data);

    // Set per scene object: the HUD's two sub-panels and the panel's clip player.
    Host::Ref<Host::GameObject> _taskResRoot;
    Host::Ref<Host::GameObject> _taskToolRoot;
    Host::Ref<Host::Animation> _taskAnimation;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    bool subscribed_ = false;
};
