// AttackRhythmIndicator: the HUD widget that shows the rhythm of the hero's throws: on each
// "OnPlayerAttackAnimationStart" it punches in size and its ring fills over the expected attack
// cycle, flashes once full and hides until the next throw. A new throw always restarts it.
// Main thread; all timing is scaled game time.
#pragma once

#include "game/Script/Game/Manager/EventData.h"
#include "host/anim/AnimationCurve.h"
#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/ui/Image.h"

class PlayerBehaviour;

class AttackRhythmIndicator : public Host::Behaviour {
public:
    // Seconds, at least 0.1.
    void SetFillDuration(float seconds);
    void SetFlashDuration(float seconds);
    // Runs the reaction to a throw, for trying the widget out.
    void TestAttackAnimation() { OnAttackAnimationStart(nullptr); }

    PlayerBehaviour* Player() const { return playerBehaviour.Get(); }

    // Tuning, set in the scene; seconds where a time.
    Host::Ref<Host::Image> rhythmRing;
    float fillDuration = 0.7f;
    float flashDuration = 0.3f;
    float flashSpeed = 10.0f;  // wave units per second
    Host::Color normalColor = Host::Color::white();
    Host::Color flashColor{1, 1, 0.8f, 1};
    float punchScale = 1.1f;
    float punchDuration = 0.2f;
    Host::AnimationCurve punchCurve = Host::AnimationCurve::EaseInOut(0, 0, 1, 1);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void OnAttackAnimationStart(EventData* data);
    void StopAnimations();
    void ResetRing();
    Host::Routine Punch();
    Host::Routine Fill();
    Host::Routine Flash();

    Host::Ref<PlayerBehaviour> playerBehaviour;
    Host::RoutineHandle fillRoutine;
    Host::RoutineHandle flashRoutine;
    Host::RoutineHandle punchRoutine;
    Host::Vector3 originalScale{1, 1, 1};
    bool started = false;
};
