// HealthBar: the bar over a unit. It shows each change of the unit's health at once on its main
// fill, lets the chase fill slide after it, fades out a few seconds after the last change, faces
// the camera plane and keeps its own world size whatever the unit's scale. Told of changes by the
// code that changes health (ChangeHp), and checks for them itself every frame. Main thread.
#pragma once

#include <optional>

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/routine/Routine.h"
#include "host/routine/RoutineHandle.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Slider.h"

class Unit;

class HealthBar : public Host::Behaviour {
public:
    // Set per scene object.
    Host::Ref<Host::GameObject> root;  // what is shown, faded, turned and scaled
    Host::Ref<Host::Slider> healthSlider;
    Host::Ref<Host::RectTransform> chaseFillRect;  // optional
    float chaseDelay = 0.5f;                       // seconds before the chase fill moves
    float chaseSpeed = 2;                          // share of the gap closed per second
    float fadeDelay = 5;                           // seconds shown after a change
    float fadeDuration = 0.5f;                     // seconds
    float fadeTargetAlpha = 0;
    float fadeOriginAlpha = 1;

    // Shows a change of the unit's health; nothing when it equals the health last shown, or
    // before the bar's set-up.
    void ChangeHp();
    // The chase fill's right anchor, 0..1.
    void UpdateChaseFill(float fraction);
    // Restarts the chase fill's slide after the delay.
    void TriggerChase();
    // Full opacity now, and the fade after the delay.
    void TriggerFade();
    // Turns the bar into the camera plane and keeps its world size.
    void InitialRotation();

    // The health last shown; none before the first.
    std::optional<float> LastHealth() const { return lastHealth; }
    Host::CanvasGroup* Group() const { return canvasGroup.Get(); }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine Chase();
    Host::Routine Fade();

    bool setUp = false;
    Host::Ref<Unit> unit;
    std::optional<float> lastHealth;
    Host::RoutineHandle chaseRoutine;
    Host::RoutineHandle fadeRoutine;
    Host::Ref<Host::CanvasGroup> canvasGroup;
    Host::Vector3 selfScaleOrigin{1, 1, 1};
};
