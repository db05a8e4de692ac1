// PlayCutScene: the "PlayCutScene" talk cut-in about one unit (the hero at a prayer spot, or a
// rescued villager). It hides the HUD and the joystick, narrows the game camera, lets the unit's
// bubble type its line, widens the camera again and closes a second later, moving the story on:
// the villager walks off, or the current Pray task is marked. A destroyed view does nothing more.
// Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/anim/Animation.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/VirtualCamera.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"

class Behaviour;
class BubbleTip;

class PlayCutScene : public Host::Behaviour {
public:
    // The unit the cut-in is about, set by the opener before the view's first frame.
    ::Behaviour* GetBehaviour() const;
    void SetBehaviour(::Behaviour* behaviour);

    // The in clip, the narrowing field of view and the cut-in's own UI.
    void PlayIn();
    // The out clip and the widening field of view, after which the view closes.
    void PlayOut();
    // The closing step: HUD back, the story moves on, the view closes.
    void OnPlayCutSceneOutAnimEvent();

    // The speech bubble of `behaviour`: a villager's own, else the first under its object.
    static BubbleTip* BubbleTipOf(::Behaviour* behaviour);

    // Set on the view.
    Host::Ref<Host::Animation> animationComponent;
    std::string playCutSceneInAnimName;
    std::string playCutSceneOutAnimName;
    float focusFov = 30;   // degrees
    float normalFov = 40;  // degrees
    Host::Ref<Host::GameObject> uiRoot;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ChangeFov(float target, bool ending);
    Host::Routine ChangeFovRoutine(float target, bool ending, float duration);
    Host::Routine CloseAfterDelay();
    Host::RoutineHandle StartTracked(Host::Routine routine);
    void StopTracked(Host::RoutineHandle& handle);
    void PlayClip(const std::string& name);

    static const Host::TypeRegistration reflection_;
    Host::Ref<Host::VirtualCamera> virtualCamera;
    Host::RoutineHandle fovCoroutine;
    bool isDestroyed = false;
    std::vector<Host::RoutineHandle> activeCoroutines;
    Host::Ref<::Behaviour> behaviour_;
    Host::Ref<BubbleTip> bubble_;  // the bubble whose completion this view listens to
};
