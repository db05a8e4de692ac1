// EventManager: the game's event bus, a scene manager reached through EventManager::I(). Listeners
// register under an event name and are called in registration order, synchronously, with the
// raise's EventData (null for an event raised without data). A raise runs the list as it was when
// it began; listeners registered or removed meanwhile count from the next raise, and a raise from
// inside a listener runs at once, before the remaining listeners. Main thread.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "game/Script/Game/Manager/EventData.h"
#include "game/Script/Qor/SingletonMonoBehaviour.h"
#include "host/base/Lifetime.h"

class EventManager : public Qor::SingletonMonoBehaviour<EventManager> {
public:
    // A listener: a callback identified by its owner and its operation, so that a listener made
    // again for the same owner and operation equals the registered one. An owner that is a host
    // object is watched: once it is destroyed its listeners are skipped.
    class GameEventHandler {
    public:
        // owner->method(data).
        template <typename Owner>
        GameEventHandler(Owner* owner, void (Owner::*method)(EventData*))
            : owner_(owner),
              operationType_(typeid(method)),
              call_([owner, method](EventData* data) { (owner->*method)(data); }) {
            static_assert(sizeof(method) <= sizeof(operation_));
            std::memcpy(operation_, &method, sizeof(method));
            if constexpr (std::is_base_of_v<Host::Object, Owner>) guard_ = owner->Lifeline();
        }
        // A free function.
        GameEventHandler(void (*function)(EventData*))  // NOLINT: implicit, like a delegate
            : operationType_(typeid(function)), call_(function) {
            std::memcpy(operation_, &function, sizeof(function));
        }
        // Any callable, identified by `owner` and `operationKey` (the caller keeps these stable).
        GameEventHandler(const void* owner, const void* operationKey, std::function<void(EventData*)> call)
            : owner_(owner), operationType_(typeid(void)), call_(std::move(call)) {
            std::memcpy(operation_, &operationKey, sizeof(operationKey));
        }

        void operator()(EventData* data) const {
            if (!guard_.Expired()) call_(data);
        }
        friend bool operator==(const GameEventHandler& a, const GameEventHandler& b) {
            return a.owner_ == b.owner_ && a.operationType_ == b.operationType_ &&
                   std::memcmp(a.operation_, b.operation_, sizeof(a.operation_)) == 0;
        }

    private:
        const void* owner_ = nullptr;
        std::type_index operationType_;
        unsigned char operation_[2 * sizeof(void*)] = {};
        std::function<void(EventData*)> call_;
        Host::WeakGuard guard_;
    };

    // Appends `listener` to the list of `eventName` (a listener added twice runs twice).
    void StartListening(const std::string& eventName, GameEventHandler listener);
    // Removes the last-added listener equal to `listener`; nothing when there is none.
    void StopListening(const std::string& eventName, const GameEventHandler& listener);
    // Calls every listener of `eventName` with `data` (may be null). An exception of a listener
    // (a missing parameter) leaves the raise at once, to the caller.
    void TriggerEvent(const std::string& eventName, EventData* data = nullptr);

private:
    // Lists are replaced, never changed in place, so a raise in progress keeps its own.
    using Listeners = std::vector<GameEventHandler>;
    std::unordered_map<std::string, std::shared_ptr<const Listeners>> eventDictionary;
};
