// OneWayBurnController: burns its object away once. On the first frame, after `startDelay`, it
// drives the dissolve material's "_BurnAmount" from 0 to 1.1 over `duration` and leaves it there;
// each object gets its own random "_NoiseOffset" so that burning copies do not dissolve alike.
// Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/MaterialPropertyBlock.h"
#include "host/render/Renderer.h"
#include "host/routine/Routine.h"

class OneWayBurnController : public Host::Behaviour {
public:
    // Set in the scene; none: the renderer on the same object.
    Host::Ref<Host::Renderer> targetRenderer;
    float duration = 5;    // seconds
    float startDelay = 1;  // seconds

    static int BurnAmountID();
    static int NoiseOffsetID();

protected:
    void Awake() override;
    void Start() override;

private:
    static const Host::TypeRegistration reflection_;
    Host::Routine Burn();
    void Apply(float amount);

    Host::MaterialPropertyBlock _propBlock;
};
