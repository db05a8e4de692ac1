// IRequestedView: a view the game's logic asks for fills itself from the request (the unit, level,
// countdown or materials it shows). The view manager calls it once the view is made; a zone holding
// its own panel calls it when it sets the panel up, and Refresh when the hero comes back. Main thread.
#pragma once

#include "game/Script/Game/Interface/DomainEvents.h"

class IRequestedView {
public:
    virtual ~IRequestedView() = default;
    virtual void OnRequested(const Brask::Domain::ViewRequest& request) = 0;
    // Shows the current state again (a zone's own panel, shown once more).
    virtual void Refresh() {}
};
