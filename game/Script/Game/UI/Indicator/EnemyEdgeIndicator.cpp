/*
 * Drives a screen-edge widget that points at a target and shows how far away it is. The caller
 * passes the edge point, the target's screen position and the distances to UpdateIndicator, which
 * reduces the distance to a value from 0 (near) to 1 (far) and hands it to the colour, scale and
 * pulse steps. Scale and pulse each keep their own factor and then call ApplyFinalScale. The
 * distance text has a separate pulse, started when its whole metres change. Initialize prepares
 * the widget for a new target.
 */
#include "game/Script/Game/UI/Indicator/EnemyEdgeIndicator.h"

#include <cmath>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/Indicator/IndicatorPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/EnemyBehaviour.h"
#include "host/base/Format.h"
#include "host/base/Mathf.h"
#include "host/base/Quaternion.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration EnemyEdgeIndicator::reflection_ =
    Host::RegisterType<EnemyEdgeIndicator>("EnemyEdgeIndicator")
        .Base<Host::Behaviour>()
        .Field("nearColor", &EnemyEdgeIndicator::nearColor, Host::Visibility::Private)
        .Field("farColor", &EnemyEdgeIndicator::farColor, Host::Visibility::Private)
        .Field("showDistance", &EnemyEdgeIndicator::showDistance, Host::Visibility::Private)
        .Field("rotationSpeed", &EnemyEdgeIndicator::rotationSpeed, Host::Visibility::Private)
        .Field("baseIndicatorSize", &EnemyEdgeIndicator::baseIndicatorSize, Host::Visibility::Private)
        .Field("iconRotationOffset", &EnemyEdgeIndicator::iconRotationOffset, Host::Visibility::Private)
        .Field("distanceTextPulseSpeed", &EnemyEdgeIndicator::distanceTextPulseSpeed, Host::Visibility::Private)
        .Field("distanceTextPulseAmount", &EnemyEdgeIndicator::distanceTextPulseAmount, Host::Visibility::Private)
        .Field("distanceTextPulseDuration", &EnemyEdgeIndicator::distanceTextPulseDuration, Host::Visibility::Private);

namespace {
// One full sine cycle, so the pulse speeds multiplied by it count cycles per second.
constexpr float kTwoPi = 2 * Host::Mathf::PI;
Host::Color Opaque(Host::Color c) {
    return {c.r, c.g, c.b, 1};
}
}  // namespace

void EnemyEdgeIndicator::Awake() {
    SetupParts();
}

// Reads the base size and the distance flag as they are now; SetBaseSize and SetShowDistance store
// their values as well as applying them, so a later set-up picks them up.
void EnemyEdgeIndicator::SetupParts() {
    parts = IndicatorParts::Gather(*gameObject(), baseIndicatorSize, showDistance);
    baseScale = 1;
}

void EnemyEdgeIndicator::OnDestroy() {
    targetEnemy = nullptr;
}

// Clearing isShowing makes the next update snap the arrow to its direction instead of swinging it
// round from the previous one. The pulse state is cleared so the new target starts at plain scale.
void EnemyEdgeIndicator::Initialize(EnemyBehaviour* enemy, std::shared_ptr<Host::Sprite> icon) {
    targetEnemy = enemy;
    isShowing = isPulsing = false;
    pulseTime = 0;
    currentDistanceScale = currentPulseScale = 1;
    parts.TakeIcon(std::move(icon), Host::Color::white());
}

void EnemyEdgeIndicator::SetColors(Host::Color near, Host::Color far) {
    nearColor = Opaque(near);
    farColor = Opaque(far);
}

void EnemyEdgeIndicator::SetShowDistance(bool show) {
    showDistance = show;
    if (Host::Text* text = parts.distanceText.Get()) text->gameObject()->SetActive(show);
}

// All three are compared with the normalized distance, not with metres. Keep near below mid and
// mid below 1: the gaps between them are the divisors of the colour and scale blends.
void EnemyEdgeIndicator::SetDistanceThresholds(float nearThreshold, float midThreshold, float pulseTrigger) {
    nearDistanceThreshold = nearThreshold;
    midDistanceThreshold = midThreshold;
    pulseTriggerThreshold = pulseTrigger;
}

// The curve is optional: null or without keys, the scale comes from the three values and the
// distance thresholds.
void EnemyEdgeIndicator::SetScaleConfig(float near, float mid, float far, std::shared_ptr<Host::AnimationCurve> curve) {
    nearScale = near;
    midScale = mid;
    farScale = far;
    scaleCurve = std::move(curve);
}

void EnemyEdgeIndicator::SetPulseConfig(float nearSpeed, float nearAmount, float midSpeed, float midAmount) {
    nearPulseSpeed = nearSpeed;
    nearPulseAmount = nearAmount;
    midPulseSpeed = midSpeed;
    midPulseAmount = midAmount;
}

void EnemyEdgeIndicator::SetBaseSize(float size) {
    baseIndicatorSize = size;
    if (Host::RectTransform* arrow = parts.arrowContainer.Get()) arrow->SetSizeDelta({size, size});
}

EnemyBehaviour* EnemyEdgeIndicator::GetTarget() const {
    return targetEnemy.Get();
}

// A null icon leaves the current sprite in place.
void EnemyEdgeIndicator::SetSprite(std::shared_ptr<Host::Sprite> icon) {
    if (Host::Image* image = parts.indicatorImage.Get(); image && icon) image->SetSprite(std::move(icon));
}

void EnemyEdgeIndicator::UpdateIndicator(Host::Vector2 edge, Host::Vector3 targetScreen, float distance,
                                         float warningDistance, float minDistance) {
    BRASK_PATCH_HOOK_VOID(PatchNo::EnemyEdgeIndicator_UpdateIndicator, distance, warningDistance, minDistance);
    // A widget taken from the pool onto an inactive object has not been set up yet.
    if (!parts.rectTransform.Get()) SetupParts();
    Host::RectTransform* rect = parts.rectTransform.Get();
    if (!rect) return;
    rect->SetPosition({edge.x, edge.y, 0});
    const float span = warningDistance - minDistance;
    // With a warning distance of 30 and a minimum of 10, a distance of 15 gives 0.25. An empty or
    // reversed range counts as near (0) instead of dividing by it.
    const float n = span <= 0 ? 0 : Host::Mathf::Clamp01((distance - minDistance) / span);
    currentNormalizedDistance = n;
    Turn(edge, targetScreen, !isShowing);
    if (enableDistanceEffects) {
        UpdateColor(n);
        UpdateScale(n);
        UpdatePulse(n);
    }
    UpdateDistanceText(distance);
}

// The angle runs from the edge point to the target, 0 pointing right and 90 up, plus the icon's
// offset. When both points coincide the direction is zero, atan2 gives 0 and only the offset
// remains.
void EnemyEdgeIndicator::Turn(Host::Vector2 edge, Host::Vector3 targetScreen, bool snap) {
    Host::RectTransform* arrow = parts.arrowContainer.Get();
    if (!arrow) return;
    const Host::Vector2 r(targetScreen.x - edge.x, targetScreen.y - edge.y);
    const float length = std::sqrt(r.x * r.x + r.y * r.y);
    const Host::Vector2 u = length > 0.00001f ? Host::Vector2(r.x / length, r.y / length) : Host::Vector2(0, 0);
    const float angle = std::atan2(u.y, u.x) * Host::Mathf::Rad2Deg;
    const Host::Quaternion goal = Host::Quaternion::Euler(0, 0, angle + iconRotationOffset);
    // Otherwise a share of the remaining turn is made: at speed 10 and a 0.02 s frame, 20 percent.
    // The clamp makes a long frame land on the goal without overshooting.
    if (snap)
        arrow->SetRotation(goal);
    else
        arrow->SetRotation(Host::Quaternion::Slerp(arrow->rotation(), goal,
                                                   Host::Mathf::Clamp01(Host::Time::DeltaTime() * rotationSpeed)));
}

void EnemyEdgeIndicator::UpdateColor(float n) {
    Host::Image* image = parts.indicatorImage.Get();
    // The image found here is stored, so the search repeats only while none is known.
    if (!image) {
        image = parts.FindImage(*gameObject());
        parts.indicatorImage = image;
    }
    if (!image) {
        Qor::D::Warning("[EnemyEdgeIndicator] 无法找到Image组件！" + name());
        return;
    }
    const float near = nearDistanceThreshold, mid = midDistanceThreshold;
    Host::Color color;
    // Inside the near zone brightness swings between 0.6 and 1 with time. Beyond it the colour
    // blends to kYellow at mid and on to farColor at 1; both blends meet in kYellow, so crossing
    // mid causes no jump.
    if (n < near) {
        const float k = 0.8f + 0.2f * std::sin(5 * Host::Time::time());
        color = {nearColor.r * k, nearColor.g * k, nearColor.b * k, 1};
    } else if (n < mid) {
        color = Host::Color::Lerp(nearColor, kYellow, Host::Mathf::Clamp01((n - near) / (mid - near)));
    } else {
        color = Host::Color::Lerp(kYellow, farColor, Host::Mathf::Clamp01((n - mid) / (1 - mid)));
    }
    image->SetColor(Opaque(color));
    if (Host::Text* text = parts.distanceText.Get()) text->SetColor(Host::Color::white());
}

void EnemyEdgeIndicator::UpdateScale(float n) {
    const float near = nearDistanceThreshold, mid = midDistanceThreshold;
    float scale;
    // A curve value of 1 means nearScale and 0 means farScale. Without a curve, near 0.2, mid 0.6,
    // scales 1.5 and 1 and n 0.4 give 1.25.
    if (scaleCurve && scaleCurve->length() > 0)
        scale = farScale + (nearScale - farScale) * Host::Mathf::Clamp01(scaleCurve->Evaluate(n));
    else if (n < near)
        scale = nearScale;
    else if (n < mid)
        scale = nearScale + (midScale - nearScale) * Host::Mathf::Clamp01((n - near) / (mid - near));
    else
        scale = midScale + (farScale - midScale) * Host::Mathf::Clamp01((n - mid) / (1 - mid));
    currentDistanceScale = scale;
    ApplyFinalScale();
}

void EnemyEdgeIndicator::UpdatePulse(float n) {
    const float dt = Host::Time::DeltaTime();
    if (n < pulseTriggerThreshold) {
        isPulsing = true;
        float speed = nearPulseSpeed, amount = nearPulseAmount;
        // Between near and the trigger, speed and amount blend toward the mid values: with near
        // 0.2, trigger 0.6 and n 0.3, k is 0.25, so speeds 4 and 2 give 3.5.
        if (n >= nearDistanceThreshold) {
            const float k =
                Host::Mathf::Clamp01((n - nearDistanceThreshold) / (pulseTriggerThreshold - nearDistanceThreshold));
            speed = Host::Mathf::LerpUnclamped(nearPulseSpeed, midPulseSpeed, k);
            amount = Host::Mathf::LerpUnclamped(nearPulseAmount, midPulseAmount, k);
        }
        // Phase is summed up step by step, so a change of speed alters the rhythm without making
        // the scale jump.
        pulseTime += dt * speed;
        currentPulseScale = 1 + std::sin(kTwoPi * pulseTime) * amount;
    } else {
        if (isPulsing) {
            isPulsing = false;
            pulseTime = 0;
        }
        // Eases back toward 1 over several updates instead of cutting the pulse off; the reset
        // phase lets the next pulse begin from sine 0.
        currentPulseScale = Host::Mathf::Lerp(currentPulseScale, 1, 5 * dt);
    }
    ApplyFinalScale();
}

void EnemyEdgeIndicator::UpdateDistanceText(float distance) {
    Host::Text* text = parts.distanceText.Get();
    if (!text || !showDistance) return;
    // From 10 up the metres are cut, not rounded: 12.9 shows "12m". Going from 12.1 to 11.9
    // changes the number and restarts the pulse; a negative lastDistance counts as no earlier
    // reading.
    if (distance >= 10) {
        const int metres = static_cast<int>(distance);
        text->SetText(Host::Format("{0}m", metres));
        if (lastDistance >= 0 && static_cast<int>(lastDistance) != metres) {
            isDistanceTextPulsing = true;
            distanceTextPulseTime = 0;
        }
    } else {
        text->SetText(Host::Format("{0:F1}m", distance));
        isDistanceTextPulsing = false;
    }
    // Called even with no pulse running, because it also puts the container's scale back to 1
    // after a pulse was stopped early.
    AdvanceTextPulse();
    lastDistance = distance;
}

void EnemyEdgeIndicator::AdvanceTextPulse() {
    Host::RectTransform* container = parts.textContainer.Get();
    if (!container) return;
    if (isDistanceTextPulsing) {
        distanceTextPulseTime += Host::Time::DeltaTime();
        const float s = 1 + distanceTextPulseAmount * std::sin(kTwoPi * distanceTextPulseSpeed * distanceTextPulseTime);
        container->SetLocalScale({s, s, s});
        // The sine can be anywhere in its swing when time runs out, so the scale is set to exactly
        // 1.
        if (distanceTextPulseTime >= distanceTextPulseDuration) {
            isDistanceTextPulsing = false;
            container->SetLocalScale(Host::Vector3::one());
        }
    } else if ((container->localScale() - Host::Vector3::one()).SqrMagnitude() >= 1e-10f) {
        container->SetLocalScale(Host::Vector3::one());
    }
}

void EnemyEdgeIndicator::PlayWarningAnimation() {
    StartCoroutine(WarningFlash());
}

// Three flashes of 0.1 s white and 0.1 s nearColor, 0.6 s in all. The image is fetched again after
// the wait since it may be gone by then; without one, the rounds pass without waiting.
Host::Routine EnemyEdgeIndicator::WarningFlash() {
    for (int i = 0; i < 3; ++i) {
        Host::Image* image = parts.indicatorImage.Get();
        if (!image) continue;
        image->SetColor(Host::Color::white());
        co_yield Host::WaitForSeconds(0.1f);
        if (Host::Image* again = parts.indicatorImage.Get()) again->SetColor(nearColor);
        co_yield Host::WaitForSeconds(0.1f);
    }
}
