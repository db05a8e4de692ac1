// Host::BaseEventData and the select and deselect handler kinds: the event a selection change
// hands to the object that gained or lost it (the pointer's data when a press changed it). Main
// thread.
#pragma once

#include "host/base/Vector2.h"
#include "host/ui/EventHandlers.h"

namespace Host {

class Camera;

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    void Use() { used_ = true; }
    bool used() const { return used_; }

protected:
    void ResetUsed() { used_ = false; }

private:
    bool used_ = false;
};

class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// A component that the raycaster asks, for every graphic on its object or below it, whether a
// pointer at a point may hit there; one answering false lets the pointer through.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace Host
