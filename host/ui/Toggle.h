// Host::Toggle and Host::ToggleGroup: an on/off control the primary pointer flips by clicking, and
// the group that keeps at most one of its toggles on (none only when it allows switching off).
// Setting the state in code tells the listeners when it changes (SetIsOnWithoutNotify does not).
// Main thread.
#pragma once

#include <vector>

#include "host/ui/Selectable.h"
#include "host/ui/ValueChangedEvent.h"

namespace Host {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    HOST_REFLECTED;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool v) { Set(v, true); }
    void SetIsOnWithoutNotify(bool v) { Set(v, false); }

    ToggleGroup* group() const;
    // Leaves the old group and joins the new one (null for none).
    virtual void SetGroup(ToggleGroup* g);

    // Raised with the new state.
    Event<bool>& onValueChanged() const { return onValueChanged_.get(); }
    ValueChangedEvent<bool>& valueChangedEvent() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool v, bool notify);

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    ValueChangedEvent<bool> onValueChanged_;
};

class ToggleGroup : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    bool IsRegistered(const Toggle* toggle) const;
    // Switches every other registered toggle off, telling their listeners when `sendCallback`.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Host
