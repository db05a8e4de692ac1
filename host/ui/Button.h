// Host::Button: a selectable that raises onClick when the primary pointer clicks it while it is
// interactable. Main thread.
#pragma once

#include "host/base/Event.h"
#include "host/ui/Selectable.h"

namespace Host {

class Button : public Selectable, public IPointerClickHandler {
public:
    HOST_REFLECTED;

    // Listeners are added and removed by key (Host::Event).
    Event<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    Event<> onClick_;
};

}  // namespace Host
