// EnemyEdgeIndicator: one arrow at the screen's edge pointing at an enemy off screen. Its colour,
// size and pulse follow the enemy's distance between the system's minimum and warning distances,
// and it shows the distance in metres, pulsing its text when the whole metres change. Placed,
// configured, shown and hidden by EnemyEdgeIndicatorSystem, which pools it; it has no per-frame
// step of its own. Main thread.
#pragma once

#include <memory>

#include "game/Script/Game/UI/Indicator/IndicatorParts.h"
#include "host/anim/AnimationCurve.h"
#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Sprite.h"
#include "host/routine/Routine.h"

class EnemyBehaviour;

class EnemyEdgeIndicator : public Host::Behaviour {
public:
    // --- Configuration, in the order the system calls it ------------------------------------
    void Initialize(EnemyBehaviour* enemy, std::shared_ptr<Host::Sprite> icon);
    void SetColors(Host::Color near, Host::Color far);
    void SetShowDistance(bool show);
    void SetDistanceEffectsEnabled(bool enabled) { enableDistanceEffects = enabled; }
    void SetDistanceThresholds(float nearThreshold, float midThreshold, float pulseTrigger);
    void SetScaleConfig(float near, float mid, float far, std::shared_ptr<Host::AnimationCurve> curve);
    void SetPulseConfig(float nearSpeed, float nearAmount, float midSpeed, float midAmount);
    void SetBaseSize(float size);
    void SetRotationOffset(float degrees) { iconRotationOffset = degrees; }

    // --- Per placement ----------------------------------------------------------------------
    // `edge` and `targetScreen` in screen pixels, the distances in metres.
    void UpdateIndicator(Host::Vector2 edge, Host::Vector3 targetScreen, float distance, float warningDistance,
                         float minDistance);
    void Show() { isShowing = true; }
    void Hide() { isShowing = false; }

    EnemyBehaviour* GetTarget() const;
    void SetSprite(std::shared_ptr<Host::Sprite> icon);
    // Three white flashes of 0.1 s back to the near colour.
    void PlayWarningAnimation();

    bool IsShowing() const { return isShowing; }
    bool IsPulsing() const { return isPulsing; }
    bool IsDistanceTextPulsing() const { return isDistanceTextPulsing; }
    float CurrentNormalizedDistance() const { return currentNormalizedDistance; }
    float CurrentDistanceScale() const { return currentDistanceScale; }
    float CurrentPulseScale() const { return currentPulseScale; }
    float PulseTime() const { return pulseTime; }
    const IndicatorParts& Parts() const { return parts; }

    // The yellow between the middle and the far band: (255, 235, 4) out of 255.
    static constexpr Host::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void SetupParts();
    void Turn(Host::Vector2 edge, Host::Vector3 targetScreen, bool snap);
    void UpdateColor(float n);
    void UpdateScale(float n);
    void UpdatePulse(float n);
    void UpdateDistanceText(float distance);
    void AdvanceTextPulse();
    void ApplyFinalScale() const { parts.ApplyScale(baseScale * currentDistanceScale * currentPulseScale); }
    Host::Routine WarningFlash();

    IndicatorParts parts;
    Host::Ref<EnemyBehaviour> targetEnemy;
    Host::Color nearColor{1, 0, 0, 1};
    Host::Color farColor = kYellow;
    bool showDistance = true;
    float rotationSpeed = 30;
    bool enableDistanceEffects = true;
    float baseIndicatorSize = 50;
    float nearDistanceThreshold = 0.3f;
    float midDistanceThreshold = 0.7f;
    float pulseTriggerThreshold = 0.5f;
    float nearScale = 1.5f, midScale = 1, farScale = 0.7f;
    std::shared_ptr<Host::AnimationCurve> scaleCurve;
    float nearPulseSpeed = 3, nearPulseAmount = 0.2f, midPulseSpeed = 1.5f, midPulseAmount = 0.1f;
    float currentNormalizedDistance = 1;
    float iconRotationOffset = 135;
    bool isShowing = false;
    float baseScale = 1, currentDistanceScale = 1, currentPulseScale = 1;
    float pulseTime = 0;
    bool isPulsing = false;
    float lastDistance = -1;
    float distanceTextPulseTime = 0;
    bool isDistanceTextPulsing = false;
    float distanceTextPulseSpeed = 3, distanceTextPulseAmount = 0.1f, distanceTextPulseDuration = 0.5f;
};
