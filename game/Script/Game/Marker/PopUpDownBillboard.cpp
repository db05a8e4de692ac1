/*
 * Start records the resting local position, and each Update sets the position anew from that
 * record, so the bobbing does not drift.
 */
#include "game/Script/Game/Marker/PopUpDownBillboard.h"

#include <cmath>
#include <numbers>

#include "host/loop/Time.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"

const Host::TypeRegistration PopUpDownBillboard::reflection_ =
    Host::RegisterType<PopUpDownBillboard>("PopUpDownBillboard")
        .Base<Host::Behaviour>()
        .Field("floatCycle", &PopUpDownBillboard::floatCycle)
        .Field("floatRange", &PopUpDownBillboard::floatRange);

void PopUpDownBillboard::Start() {
    originalLocalPosition = transform()->localPosition();
}

void PopUpDownBillboard::Update() {
    if (Host::Camera* camera = Host::Camera::main()) transform()->SetForward(camera->transform()->forward());
    // floatCycle is a divisor and must not be 0. With the defaults, 0.125 s is a quarter cycle:
    // the sine is 1 and the offset 0.01; a sine of 0.5 gives 0.0025.
    const float s = std::sin(2 * std::numbers::pi_v<float> * Host::Time::time() / floatCycle);
    Host::Vector3 at = originalLocalPosition;
    at.y += floatRange * s * std::abs(s);  // the signed square: it lingers at the ends
    transform()->SetLocalPosition(at);
}
