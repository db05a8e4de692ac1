// IMovementController: what moves a unit along the navigation mesh, as the enemies implement it.
// Main thread.
#pragma once

#include <optional>

#include "host/base/Vector3.h"

class IMovementController {
public:
    virtual ~IMovementController() = default;
    // Toward `position`, stopping `stoppingDistance` short (negative: the agent's own) at `speed`
    // (none: unchanged); false when the agent cannot move.
    virtual bool MoveToTarget(Host::Vector3 position, float stoppingDistance,
                              std::optional<float> speed = std::nullopt) = 0;
    virtual void StopMovement(bool resetDestination) = 0;
    virtual void SetMovementSpeed(float speed) = 0;
    virtual bool CanMove() = 0;
};
