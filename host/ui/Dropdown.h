// Host::Dropdown: a choice among option texts; a click of the primary pointer shows the list (its
// template object) or hides it again. The open list holds the selection: showing deselects the
// dropdown, hiding selects it again. Setting the value tells the listeners when it changes
// (SetValueWithoutNotify does not). Main thread.
#pragma once

#include <string>
#include <vector>

#include "host/ui/SelectHandlers.h"
#include "host/ui/Selectable.h"
#include "host/ui/ValueChangedEvent.h"

namespace Host {

class Dropdown : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    HOST_REFLECTED;

    const std::vector<std::string>& options() const { return options_; }
    void SetOptions(std::vector<std::string> options);

    int value() const { return value_; }
    // Limited to the options (0 while there are none).
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    // The object shown as the open list.
    GameObject* listTemplate() const { return template_.Get(); }
    void SetListTemplate(GameObject* g) { template_ = g; }
    bool IsExpanded() const { return expanded_; }
    virtual void Show();
    virtual void Hide();

    Event<int>& onValueChanged() const { return onValueChanged_.get(); }
    ValueChangedEvent<int>& valueChangedEvent() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

private:
    void Set(int v, bool notify);

    std::vector<std::string> options_;
    int value_ = 0;
    bool expanded_ = false;
    Ref<GameObject> template_;
    ValueChangedEvent<int> onValueChanged_;
};

}  // namespace Host
