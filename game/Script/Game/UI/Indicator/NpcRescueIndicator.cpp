/*
 * Runs one pooled arrow widget. The owner binds it to a villager with Initialize, pushes the
 * settings through the setters and calls Show; each UpdateIndicator then sets the place, turn,
 * distance text and colour, and stores the distance scale. Update multiplies that scale with the
 * pulse and applies the product on every frame while isShowing is set. Show, Hide and
 * SetShowDistance share isShowing, so a change to one of them has to keep it in step with what is
 * active on screen.
 */
#include "game/Script/Game/UI/Indicator/NpcRescueIndicator.h"

#include <cmath>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/UI/Indicator/IndicatorPatchNumbers.h"
#include "game/Script/Game/Unit/Behaviour/NpcBehaviour.h"
#include "host/base/Format.h"
#include "host/base/Mathf.h"
#include "host/base/Quaternion.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration NpcRescueIndicator::reflection_ =
    Host::RegisterType<NpcRescueIndicator>("NpcRescueIndicator")
        .Base<Host::Behaviour>()
        .Field("indicatorColor", &NpcRescueIndicator::indicatorColor, Host::Visibility::Private)
        .Field("showDistance", &NpcRescueIndicator::showDistance, Host::Visibility::Private)
        .Field("iconRotationOffset", &NpcRescueIndicator::iconRotationOffset, Host::Visibility::Private)
        .Field("baseSize", &NpcRescueIndicator::baseSize, Host::Visibility::Private);

void NpcRescueIndicator::Awake() {
    SetupParts();
}

// Gather reads baseSize and showDistance as they stand now, so later changes reach the parts only
// through the setters.
void NpcRescueIndicator::SetupParts() {
    parts = IndicatorParts::Gather(*gameObject(), baseSize, showDistance);
    baseScale = 1;
}

void NpcRescueIndicator::OnDestroy() {
    targetNpc = nullptr;
}

// Resets what an earlier use left behind. With isShowing false the next Show does its full work
// instead of returning early.
void NpcRescueIndicator::Initialize(NpcBehaviour* npc, std::shared_ptr<Host::Sprite> icon) {
    targetNpc = npc;
    isShowing = false;
    pulseTime = 0;
    currentDistanceScale = currentPulseScale = 1;
    parts.TakeIcon(std::move(icon), {indicatorColor.r, indicatorColor.g, indicatorColor.b, 1});
}

void NpcRescueIndicator::SetColor(Host::Color color) {
    indicatorColor = color;
    Recolor();
}

void NpcRescueIndicator::Recolor() {
    // The alpha of indicatorColor is dropped here; transparency belongs to the canvas group.
    const Host::Color opaque{indicatorColor.r, indicatorColor.g, indicatorColor.b, 1};
    if (Host::Image* image = parts.indicatorImage.Get()) image->SetColor(opaque);
    if (Host::Text* text = parts.distanceText.Get()) text->SetColor(opaque);
}

void NpcRescueIndicator::SetShowDistance(bool show) {
    showDistance = show;
    // While the widget is hidden the text stays inactive even for show = true; Show switches it on
    // later.
    if (Host::Text* text = parts.distanceText.Get()) text->gameObject()->SetActive(show && isShowing);
}

void NpcRescueIndicator::SetDistanceScaling(bool enable, float near, float far) {
    enableDistanceScaling = enable;
    nearScale = near;
    farScale = far;
}

void NpcRescueIndicator::SetPulseAnimation(bool enable, float speed, float amount) {
    enablePulseAnimation = enable;
    pulseSpeed = speed;
    pulseAmount = amount;
}

void NpcRescueIndicator::SetBaseSize(float size) {
    baseSize = size;
    if (Host::RectTransform* arrow = parts.arrowContainer.Get()) arrow->SetSizeDelta({size, size});
}

void NpcRescueIndicator::SetIcon(std::shared_ptr<Host::Sprite> icon) {
    if (Host::Image* image = parts.indicatorImage.Get(); image && icon) image->SetSprite(std::move(icon));
}

NpcBehaviour* NpcRescueIndicator::GetTarget() const {
    return targetNpc.Get();
}

// The patch hook receives the angle and both distances, but not `edge`.
void NpcRescueIndicator::UpdateIndicator(Host::Vector2 edge, float angle, float distance, float normalized) {
    BRASK_PATCH_HOOK_VOID(PatchNo::NpcRescueIndicator_UpdateIndicator, angle, distance, normalized);
    if (Host::RectTransform* rect = parts.rectTransform.Get()) rect->SetPosition({edge.x, edge.y, 0});
    if (Host::RectTransform* arrow = parts.arrowContainer.Get())
        arrow->SetLocalRotation(Host::Quaternion::Euler(0, 0, iconRotationOffset + angle));
    // With nearScale 1.2 and farScale 0.7, a normalized distance of 0.5 gives 1.2 + 0.5 * (0.7 -
    // 1.2) = 0.95. The value is only stored here; ApplyFinalScale, called from Update, puts it on
    // the rectangle.
    currentDistanceScale =
        enableDistanceScaling ? nearScale + Host::Mathf::Clamp01(normalized) * (farScale - nearScale) : 1;
    // Whole metres from 10 up, one decimal below: 12.4 reads "12m" and 7.32 reads "7.3m".
    if (Host::Text* text = parts.distanceText.Get(); text && showDistance)
        text->SetText(distance >= 10 ? Host::Format("{0}m", Host::Mathf::RoundToInt(distance))
                                     : Host::Format("{0:F1}m", distance));
    Recolor();
}

void NpcRescueIndicator::Update() {
    if (!isShowing) return;
    if (enablePulseAnimation) {
        pulseTime += Host::Time::DeltaTime();
        // The sine takes accumulated seconds, so pulseSpeed is in cycles per second: speed 2 and
        // amount 0.1 swing the scale between 0.9 and 1.1 twice a second.
        currentPulseScale = 1 + pulseAmount * std::sin(2 * Host::Mathf::PI * pulseSpeed * pulseTime);
    } else {
        currentPulseScale = 1;
    }
    ApplyFinalScale();
}

void NpcRescueIndicator::Show() {
    // The system calls Show after each placement; without this return pulseTime would restart each
    // time and the pulse would stutter.
    if (isShowing) return;
    isShowing = true;
    gameObject()->SetActive(true);
    pulseTime = 0;
    if (Host::RectTransform* arrow = parts.arrowContainer.Get()) arrow->gameObject()->SetActive(true);
    if (Host::CanvasGroup* group = parts.canvasGroup.Get()) group->SetAlpha(1);
    if (Host::Text* text = parts.distanceText.Get(); text && showDistance) text->gameObject()->SetActive(true);
}

// Has no early return, so the object is switched off even when isShowing is already false.
// Clearing the pulse makes the next Show start at scale 1.
void NpcRescueIndicator::Hide() {
    isShowing = false;
    gameObject()->SetActive(false);
    currentPulseScale = 1;
    pulseTime = 0;
}

void NpcRescueIndicator::Cleanup() {
    targetNpc = nullptr;
    Hide();
}
