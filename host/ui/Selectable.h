// Host::Selectable: the base of UI controls the pointer works: interactable (also off under a
// group that is not), and whether the pointer is over it or pressing it. A left press on an
// interactable control selects its object in the event system. Main thread.
#pragma once

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"
#include "host/ui/EventHandlers.h"

namespace Host {

class Graphic;

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable itself and under groups that allow it.
    bool IsInteractable() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    // The graphic that shows the control's state (none by default).
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g);

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    // Whether a press selects the control (a text field selects itself at its click instead).
    virtual bool SelectsOnPress() const { return true; }

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Ref<Graphic> targetGraphic_;
};

}  // namespace Host
