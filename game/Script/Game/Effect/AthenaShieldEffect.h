// AthenaShieldEffect: the guardian statue's shield bubble. Hidden at the start, it grows and fades
// in on request, pulses gently in size while it is up, and shrinks and fades out on request; it
// fades through its own copy of the bubble material. The statue's animation events and scene
// wiring call it. Counts the scaled game clock. Main thread.
#pragma once

#include <memory>

#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/object/Object.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"
#include "host/routine/Routine.h"

class AthenaShieldEffect : public Host::Behaviour {
public:
    // Shows the bubble from nothing to full size and opacity.
    void PlayShieldAppear();
    // Shrinks and fades it out, then hides it; nothing when it is not up.
    void PlayShieldDisappear();
    // Applied at once (keeping the current opacity) while the bubble is up.
    void SetShieldColor(Host::Color color);
    // Clamped to [0, 1]; applied at once while the bubble is up.
    void SetShieldAlpha(float alpha);

    bool IsActive() const { return _isActive; }
    float ShieldAlpha() const { return _shieldAlpha; }
    const std::shared_ptr<Host::Material>& InstanceMaterial() const { return _instanceMaterial; }

    // Set per scene object.
    float _appearDuration = 0.5f;     // seconds
    float _disappearDuration = 0.5f;  // seconds
    float _pulseSpeed = 2;            // radians per second of game time
    float _pulseIntensity = 0.1f;     // fraction of the size
    Host::Ref<Host::Renderer> _shieldRenderer;
    std::shared_ptr<Host::Material> _shieldMaterial;  // the template of the bubble's own copy
    Host::Color _shieldColor{0, 1, 1, 1};             // its alpha is not the bubble's opacity

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine Appear();
    Host::Routine Disappear();
    void SetColor(Host::Color rgb, float alpha) const;

    float _shieldAlpha = 0.6f;
    std::shared_ptr<Host::Material> _instanceMaterial;
    Host::Vector3 _originalScale;
    bool _isActive = false;
};
