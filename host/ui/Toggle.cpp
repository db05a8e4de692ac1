/*
 * Clicks and code changes meet in Set, which may refuse a switch-off on the group's behalf. A
 * successful switch-on calls back into the group, which writes the other members' state directly.
 * Toggle and group refer to each other through Ref, whose Get may give null.
 */
#include "host/ui/Toggle.h"

#include <algorithm>

#include "host/ui/PointerEventData.h"

namespace Host {

const TypeRegistration Toggle::reflection_ =
    RegisterType<Toggle>("Host.Toggle").Base<Selectable>().Module("Host").Field("isOn", &Toggle::isOn_);
const TypeRegistration ToggleGroup::reflection_ = RegisterType<ToggleGroup>("Host.ToggleGroup")
                                                      .Base<Behaviour>()
                                                      .Module("Host")
                                                      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);

ToggleGroup* Toggle::group() const {
    return group_.Get();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get(); old && old != g) old->UnregisterToggle(this);
    group_ = g;
    if (g) {
        g->RegisterToggle(this);
        // A toggle that joins while on wins: members already on go off and their listeners are
        // told.
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool v, bool notify) {
    if (v == isOn_) return;
    ToggleGroup* g = group_.Get();
    // The group keeps one toggle on unless it allows none.
    if (!v && g && isActiveAndEnabled() && !g->allowSwitchOff() && g->IsRegistered(this)) return;
    // Stored before the group is told, so listeners of toggles going off already see this one on.
    // With A on and B clicked, A raises false, then B raises true.
    isOn_ = v;
    if (v && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged_.Raise(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (toggle && !IsRegistered(toggle)) toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also sweeps out references whose toggle is gone, so a null argument removes just those.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return t.Get() == toggle || t.Get() == nullptr; });
}

bool ToggleGroup::IsRegistered(const Toggle* toggle) const {
    return toggle && std::any_of(toggles_.begin(), toggles_.end(), [toggle](const Ref<Toggle>& t) { return t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Loops over a copy, since a listener may register or unregister toggles meanwhile.
    const std::vector<Ref<Toggle>> list = toggles_;
    for (const Ref<Toggle>& r : list) {
        Toggle* t = r.Get();
        if (!t || t == toggle || !t->isOn_) continue;
        // Written directly, because Set(false) refuses an active member unless the group allows
        // switching off.
        t->isOn_ = false;
        if (sendCallback) t->onValueChanged_.Raise(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool keep = allowSwitchOff_;
    // Lifted for the loop, or Set would refuse to switch active members off.
    allowSwitchOff_ = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, sendCallback);
    allowSwitchOff_ = keep;
}

}  // namespace Host
