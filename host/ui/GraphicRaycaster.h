// Host::GraphicRaycaster: finds the graphics of its canvas under a pointer, for the event system.
// Sits on the canvas object. Main thread.
#pragma once

#include <vector>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/PointerEventData.h"

namespace Host {

class Canvas;

class GraphicRaycaster : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    // Graphics behind a reversed face of a world canvas are skipped unless this is off.
    bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
    void SetIgnoreReversedGraphics(bool v) { ignoreReversedGraphics_ = v; }

    Canvas* canvas() const;
    // The camera pointer positions are seen through for this canvas (null: overlay).
    const Camera* eventCamera() const;
    // Appends the hits at the pointer's position, unsorted (EventSystem::RaycastAll sorts).
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

private:
    bool ignoreReversedGraphics_ = true;
};

}  // namespace Host
