// Host::InputField: a text the user edits (editing itself is not built yet); setting the text tells
// the value-changed listeners when it changes (SetTextWithoutNotify does not). Main thread.
#pragma once

#include <string>

#include "host/ui/Selectable.h"
#include "host/ui/ValueChangedEvent.h"

namespace Host {

class InputField : public Selectable {
public:
    HOST_REFLECTED;

    const std::string& text() const { return text_; }
    void SetText(std::string v) { Set(std::move(v), true); }
    void SetTextWithoutNotify(std::string v) { Set(std::move(v), false); }

    Event<std::string>& onValueChanged() const { return onValueChanged_.get(); }
    ValueChangedEvent<std::string>& valueChangedEvent() { return onValueChanged_; }

private:
    void Set(std::string v, bool notify);

    std::string text_;
    ValueChangedEvent<std::string> onValueChanged_;
};

}  // namespace Host
