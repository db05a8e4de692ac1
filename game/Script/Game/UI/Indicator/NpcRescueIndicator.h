// NpcRescueIndicator: one arrow at the screen's edge pointing at a villager waiting for rescue:
// one colour, a size that shrinks with the distance, a steady pulse and the distance in metres.
// Placed, configured, shown and hidden by NpcRescueIndicatorSystem, which pools it. Main thread.
#pragma once

#include <memory>

#include "game/Script/Game/UI/Indicator/IndicatorParts.h"
#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Sprite.h"

class NpcBehaviour;

class NpcRescueIndicator : public Host::Behaviour {
public:
    // --- Configuration, in the order the system calls it ------------------------------------
    void Initialize(NpcBehaviour* npc, std::shared_ptr<Host::Sprite> icon);
    void SetColor(Host::Color color);
    void SetShowDistance(bool show);
    void SetIconRotationOffset(float degrees) { iconRotationOffset = degrees; }
    void SetDistanceScaling(bool enable, float near, float far);
    void SetPulseAnimation(bool enable, float speed, float amount);
    void SetBaseSize(float size);
    void SetIcon(std::shared_ptr<Host::Sprite> icon);

    // --- Per placement ----------------------------------------------------------------------
    // `edge` in screen pixels, `angle` in degrees, `distance` in metres, `normalized` 0 to 1.
    void UpdateIndicator(Host::Vector2 edge, float angle, float distance, float normalized);
    void Show();
    void Hide();
    // Forgets the target, then hides.
    void Cleanup();

    NpcBehaviour* GetTarget() const;
    bool IsShowing() const { return isShowing; }
    float CurrentDistanceScale() const { return currentDistanceScale; }
    float CurrentPulseScale() const { return currentPulseScale; }
    const IndicatorParts& Parts() const { return parts; }

protected:
    void Awake() override;
    // The pulse and the final scale, while showing.
    void Update() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    void SetupParts();
    void Recolor();
    void ApplyFinalScale() const { parts.ApplyScale(baseScale * currentDistanceScale * currentPulseScale); }

    IndicatorParts parts;
    Host::Ref<NpcBehaviour> targetNpc;
    Host::Color indicatorColor{0, 1, 0, 1};
    bool showDistance = true;
    float iconRotationOffset = 135;
    bool enableDistanceScaling = true;
    float nearScale = 1.2f, farScale = 0.7f;
    float baseSize = 50;
    bool enablePulseAnimation = true;
    float pulseSpeed = 2, pulseAmount = 0.1f;
    bool isShowing = false;
    float baseScale = 1, currentDistanceScale = 1, currentPulseScale = 1;
    float pulseTime = 0;
};
