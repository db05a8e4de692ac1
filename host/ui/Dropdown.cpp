/*
 * Keeps a chosen index within the option list and opens or closes the list object on left clicks.
 * Value changes go through Set, which clamps, stores and optionally notifies; expanded_ makes a
 * repeated Show or Hide do nothing.
 */
#include "host/ui/Dropdown.h"

#include <algorithm>

#include "host/object/GameObject.h"
#include "host/ui/PointerEventData.h"

namespace Host {

const TypeRegistration Dropdown::reflection_ = RegisterType<Dropdown>("Host.Dropdown")
                                                   .Base<Selectable>()
                                                   .Module("Host")
                                                   .Field("options", &Dropdown::options_)
                                                   .Field("value", &Dropdown::value_);

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // A shorter list pulls the value back without telling listeners: value 4 with three new
    // options becomes 2.
    Set(value_, false);
}

void Dropdown::Set(int v, bool notify) {
    // The empty case comes first because std::clamp needs ordered bounds, and a size of 0 would
    // give the range 0 to -1.
    const int clamped = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (clamped == value_) return;
    value_ = clamped;
    if (notify) onValueChanged_.Raise(value_);
}

void Dropdown::Show() {
    if (expanded_ || !isActiveAndEnabled() || !IsInteractable()) return;
    expanded_ = true;
    if (GameObject* t = template_.Get()) t->SetActive(true);
    // The open list takes the selection from the dropdown.
    BaseEventData e;
    OnDeselect(e);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    expanded_ = false;
    if (GameObject* t = template_.Get()) t->SetActive(false);
    // Closing hands the selection back.
    BaseEventData e;
    OnSelect(e);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnSelect(BaseEventData&) {}

void Dropdown::OnDeselect(BaseEventData&) {}

}  // namespace Host
