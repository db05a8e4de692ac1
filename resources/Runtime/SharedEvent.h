// Qor::SharedEvent: an event whose subscriber list is replaced whole in a shared slot, so
// subscribing and unsubscribing may come from any thread while it is raised; raising is not
// synchronised with itself.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/base/SharedSlot.h"

namespace Qor {

template <typename... Args>
class SharedEvent {
public:
    using Handler = std::function<void(Args...)>;
    void Add(const void* owner, Handler handler) {
        Update([&](List& list) { list.push_back({owner, handler}); });
    }
    void RemoveAll(const void* owner) {
        Update([&](List& list) { std::erase_if(list, [owner](const Entry& e) { return e.owner == owner; }); });
    }
    bool Empty() const {
        const auto list = list_.Load();
        return !list || list->empty();
    }
    void Raise(Args... args) const {
        if (const auto list = list_.Load())
            for (const Entry& e : *list) e.handler(args...);
    }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    using List = std::vector<Entry>;
    template <typename Change>
    void Update(const Change& change) {
        list_.Update([&](const std::shared_ptr<const List>& current) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            return std::shared_ptr<const List>(std::move(next));
        });
    }
    Host::SharedSlot<const List> list_;
};

}  // namespace Qor
