// Vyn::Push::HandlerList: an adapter's token or message handlers as a multicast list: adding
// appends, removing takes out the first occurrence of the same handler, raising calls each one
// subscribed at that moment in subscription order. Main thread.
#pragma once

#include <algorithm>
#include <vector>

#include "host/base/Any.h"

namespace Vyn::Push {

template <typename Handler>
class HandlerList {
public:
    void Add(Handler handler) {
        if (handler) items_.push_back(std::move(handler));
    }
    void Remove(const Handler& handler) {
        const auto it = std::find(items_.begin(), items_.end(), handler);
        if (it != items_.end()) items_.erase(it);
    }
    bool Empty() const { return items_.empty(); }
    template <typename Event>
    void Raise(const Host::Any& sender, const Event& event) const {
        // A copy: a handler may subscribe or unsubscribe while the event is raised.
        const std::vector<Handler> now = items_;
        for (const Handler& handler : now) (*handler)(sender, event);
    }

private:
    std::vector<Handler> items_;
};

}  // namespace Vyn::Push
