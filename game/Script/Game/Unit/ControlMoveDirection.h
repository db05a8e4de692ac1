// ControlMoveDirection: on the hero's object, turns the W, A, S, D keys and the on-screen joystick
// into the hero's movement once per frame, relative to the main camera's view flattened onto the
// ground. It moves the hero's transform directly, keeps the base slot on Run or Idle, ends the
// UnCollect state when the hero starts moving, hands the direction to the hero behaviour for
// turning and the battle strafe, and asks for a harvest check on the first still frame after
// moving outside battle. Allocation-free per frame. Main thread.
#pragma once

#include "host/base/Vector3.h"
#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/OnScreenJoystick.h"

class Unit;

class ControlMoveDirection : public Host::Behaviour {
public:
    // Set in the scene: the touch input (required) and the hero unit it moves.
    Host::Ref<Host::OnScreenJoystick> joystick;
    Host::Ref<Unit> selfUnit;
    // World units per second at input length 1; replaced on the first frame by the hero's stats.
    float moveSpeed = 10;

    // Off: input is ignored entirely (the HUD turns it off while a camera preview runs).
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool active) { _isActive = active; }

    // A two-axis input (x to the right, y forward) as a world direction on the ground relative to
    // the main camera (y 0; not normalised again, so the input's length scales it).
    Host::Vector3 GetMoveDirection(float inputX, float inputY) const;
    // Moves the hero one frame along `direction`, keeps its base slot and turns it.
    void MoveAndRotate(Host::Vector3 direction);

    bool HadInputLastFrame() const { return hadInputLastFrame; }
    // How many harvest checks the control has asked the hero for.
    int CollectionCheckRequests() const { return collectionCheckRequests; }

protected:
    void Start() override;
    void Update() override;

private:
    HOST_REFLECTED;
    // True when a living, active, hittable enemy of the battle sensor's list is within half of
    // the hero's attack distance.
    bool EnemyNear() const;

    bool _isActive = true;
    bool hadInputLastFrame = false;
    int collectionCheckRequests = 0;
};
