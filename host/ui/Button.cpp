/*
 * Turns a left click into an onClick call, provided the button is enabled, active and
 * interactable.
 */
#include "host/ui/Button.h"

#include "host/ui/PointerEventData.h"

namespace Host {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace Host
