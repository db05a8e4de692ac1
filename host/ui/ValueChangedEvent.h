// Host::ValueChangedEvent: the value-changed event a widget raises, held so that a caller can swap
// in another event for a while (setting a value unheard) and put the widget's own back. Main thread.
#pragma once

#include <memory>
#include <utility>

#include "host/base/Event.h"

namespace Host {

template <typename T>
class ValueChangedEvent {
public:
    Event<T>& get() const { return *event_; }
    // Puts `e` in place (a fresh event for null) and hands back the one it replaces.
    std::shared_ptr<Event<T>> Swap(std::shared_ptr<Event<T>> e) {
        if (!e) e = std::make_shared<Event<T>>();
        std::swap(e, event_);
        return e;
    }
    void Raise(const T& v) const {
        const std::shared_ptr<Event<T>> keep = event_;  // a handler may swap the event meanwhile
        keep->Raise(v);
    }

private:
    std::shared_ptr<Event<T>> event_ = std::make_shared<Event<T>>();
};

}  // namespace Host
