// Host::Button: a selectable that invokes onClick when the primary pointer clicks it while it is
// interactable. A tap area is a button over a clear graphic. Main thread.
#pragma once

#include "host/reflect/SceneEvent.h"
#include "host/ui/Selectable.h"

namespace Host {

class Button : public Selectable, public IPointerClickHandler {
public:
    HOST_REFLECTED;

    // The listeners the scene or template file binds ("onClick"), then those added from code,
    // which are added and removed by key (Host::Event).
    SceneEvent<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;

private:
    SceneEvent<> onClick_;
};

}  // namespace Host
