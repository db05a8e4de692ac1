// Host::SceneEvent: an event that scene and template files fill. Its stored listeners each call one
// registered operation (TypeBuilder::Method) of a component, or of the object itself, on an object
// named by its path in the file, with an optional int, float, text, bool or object argument, or with
// the value the event is invoked with; listeners that code adds are those of the Host::Event it is,
// and run after the stored ones. Main thread.
//
//   "onClick": [{"target": "Canvas/Panel", "type": "Host.GameObject", "operation": "SetActive",
//                "argument": {"bool": false}}]
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/base/Any.h"
#include "host/base/EnumNames.h"
#include "host/base/Event.h"
#include "host/object/Object.h"
#include "host/reflect/SerialContext.h"

namespace Host {

class GameObject;
class MethodInfo;

// The stored listeners of one event, bound to their objects when read.
class StoredListeners {
public:
    // `invokedType` is the type of the value the event passes (typeid(void) for none).
    explicit StoredListeners(std::type_index invokedType) : invokedType_(invokedType) {}

    std::size_t Count() const { return listeners_.size(); }
    bool Empty() const { return listeners_.empty(); }

    // Replaces the listeners with a file's list (null reads as none). A listener that cannot be
    // bound (a malformed node, a target, type or operation that is not found, an argument the
    // operation does not take) is reported in one error line and kept, unbound, for writing back.
    // False, with `why`, only when the value is not a list.
    bool ReadStored(const nlohmann::json& j, SerialContext& ctx, std::string& why);
    // The file form: bound listeners with their targets named again, the others as they were read.
    void WriteStored(nlohmann::json& out, SerialContext& ctx) const;

    // Calls every bound listener whose target is still alive, in order; `invoked` is the value the
    // event was invoked with (null for none). An operation that throws is logged; the rest still run.
    void Invoke(const Any* invoked) const;

private:
    enum class ArgumentKind { None, Int, Float, Text, Bool, Object, Invoked };
    HOST_ENUM_NAMES_ACCESS(ArgumentKind);
    struct Listener {
        nlohmann::json node;  // as read
        // Bound: the object or component called, the operation, and the target seen as the
        // operation's declaring type (cast once, when bound; valid while the target is alive).
        Ref<Object> target;
        const MethodInfo* operation = nullptr;
        void* self = nullptr;
        ArgumentKind kind = ArgumentKind::None;
        Any argument;                     // Int, Float, Text and Bool
        Ref<GameObject> objectArgument;  // Object
    };
    // Binds one listener node; "" when bound, else the fault.
    std::string Bind(Listener& l, SerialContext& ctx) const;

    std::type_index invokedType_;
    std::vector<Listener> listeners_;
};

HOST_ENUM_NAMES(StoredListeners::ArgumentKind, None, Int, Float, Text, Bool, Object, Invoked);

template <typename... Args>
class SceneEvent : public Event<Args...> {
    static_assert(sizeof...(Args) <= 1, "a scene event passes at most one value to its listeners");

public:
    SceneEvent() : stored_(InvokedType()) {}

    // The stored listeners, then those added from code (Host::Event::Add).
    void Invoke(Args... args) const {
        if (!stored_.Empty()) {
            if constexpr (sizeof...(Args) == 0) {
                stored_.Invoke(nullptr);
            } else {
                const Any value(args...);
                stored_.Invoke(&value);
            }
        }
        Event<Args...>::Raise(args...);
    }
    // Raising a scene event is invoking it: the stored listeners never get left out.
    void Raise(Args... args) const { Invoke(args...); }
    void operator()(Args... args) const { Invoke(args...); }

    // Count, Empty and Contains (from Host::Event) are about the listeners added from code.
    const StoredListeners& Stored() const { return stored_; }

    // The file form (TypeBuilder::Field stores a scene event through these).
    bool ReadStored(const nlohmann::json& j, SerialContext& ctx, std::string& why) {
        return stored_.ReadStored(j, ctx, why);
    }
    void WriteStored(nlohmann::json& out, SerialContext& ctx) const { stored_.WriteStored(out, ctx); }

private:
    static std::type_index InvokedType() {
        if constexpr (sizeof...(Args) == 0)
            return typeid(void);
        else
            return typeid(std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>);
    }

    StoredListeners stored_;
};

}  // namespace Host
