/*
 * Tracks hover and press from pointer events and asks the event system to select the object on a
 * left press.
 */
#include "host/ui/Selectable.h"

#include "host/object/GameObject.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerEventData.h"

namespace Host {

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}

// The press is recorded even when the control is not interactable; only the selection depends on
// that.
void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (SelectsOnPress() && IsInteractable())
        if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(gameObject(), &eventData);
    pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) pointerDown_ = false;
}

// Clears both flags, so a control disabled while hovered or held does not still report it when
// enabled again.
void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
}

}  // namespace Host
