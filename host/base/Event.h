// Host::Event: a multicast callback list keyed by listener, as engine and framework events need.
// Any thread may add, remove or raise. A handler removed during a raise is not called after the
// removal; a handler added during a raise is first called by the next raise. A handler added under
// an owner the base can watch (a Host::Object, or any class holding a Host::Lifetime) is skipped
// and dropped once its owner has gone; any other owner is only a key, and removes its handlers
// itself before it goes.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "host/base/CallbackList.h"
#include "host/base/Lifetime.h"

namespace Host {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler; the returned id removes it again.
    ListenerId Add(Handler handler) { return list_.Add(std::move(handler)); }

    // Adds a handler under an owner key; RemoveAll(owner) removes every handler of that owner.
    ListenerId Add(const void* owner, Handler handler) { return list_.Add(std::move(handler), owner); }
    // The same for an owner the event watches: once it has gone, its handlers are dropped.
    template <Watchable Owner>
    ListenerId Add(const Owner* owner, Handler handler) {
        return list_.Add(std::move(handler), static_cast<const void*>(owner), GuardOf(owner));
    }

    // Removes one subscription. Returns false when the id is unknown.
    bool Remove(ListenerId id) { return list_.Remove(id); }

    // Removes every subscription made under `owner`; returns how many went.
    int RemoveAll(const void* owner) {
        if (owner == nullptr) return 0;
        return list_.RemoveIf([owner](const void* key) { return key == owner; });
    }

    void Clear() { list_.Clear(); }

    bool Contains(const void* owner) const {
        return list_.Any([owner](const void* key) { return key == owner; });
    }

    std::size_t Count() const { return list_.Count(); }

    bool Empty() const { return Count() == 0; }

    // Calls every handler subscribed when the raise began, in subscription order. Exceptions
    // thrown by a handler propagate to the caller; the handlers after it are not called.
    void Raise(Args... args) const {
        list_.Run([](const void*) { return true; }, [&](const Handler& handler) { handler(args...); });
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    // Tagged with the owner key (null for none).
    mutable CallbackList<Handler, const void*> list_;
};

}  // namespace Host
