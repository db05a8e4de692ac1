#include "host/ui/Button.h"

#include "host/ui/PointerEventData.h"

namespace Host {

const TypeRegistration Button::reflection_ = RegisterType<Button>("Host.Button").Base<Selectable>().Module("Host");

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Raise();
}

}  // namespace Host
