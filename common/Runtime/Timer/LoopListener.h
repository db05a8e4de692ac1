// Qor::LoopListener: the key a callback is registered under in the framework's loop registries:
// an object (by identity) or a constant text (by value, so equal texts are one listener), or none.
// An object the base can watch (a Host::Object, or any class holding a Host::Lifetime) also
// lends the key its guard: the registries skip and drop the callback once the object has gone.
// Plain value; any thread, but the registries that use it are main-thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "host/base/Lifetime.h"

namespace Qor {

class LoopListener {
public:
    // No listener: the registries refuse it.
    LoopListener() = default;
    LoopListener(std::nullptr_t) {}  // NOLINT: implicit, like a null reference
    LoopListener(const char* key) : object_(key ? &kTextKey : nullptr), key_(key ? key : "") {}  // NOLINT
    LoopListener(std::string key) : object_(&kTextKey), key_(std::move(key)) {}                  // NOLINT
    // An object, compared by address; a null pointer is no listener.
    template <typename T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) LoopListener(const T* object)  // NOLINT
        : object_(object) {
        if constexpr (Host::Watchable<T>) guard_ = Host::GuardOf(object);
    }

    bool IsNull() const { return object_ == nullptr; }
    // True when the key is an object that has gone since it was registered.
    bool Expired() const { return guard_.Expired(); }
    // The text for log lines: the key, or the object's address.
    std::string ToString() const;

    friend bool operator==(const LoopListener& a, const LoopListener& b) {
        return a.object_ == b.object_ && a.key_ == b.key_;
    }
    std::size_t Hash() const {
        return object_ == &kTextKey ? std::hash<std::string>()(key_) : std::hash<const void*>()(object_);
    }

private:
    // What text keys carry in place of an object's address.
    static constexpr char kTextKey = 0;
    // None, &kTextKey for a text key, or the object.
    const void* object_ = nullptr;
    std::string key_;
    // Not part of the key: only says whether the object is still there.
    Host::WeakGuard guard_;
};

}  // namespace Qor

template <>
struct std::hash<Qor::LoopListener> {
    std::size_t operator()(const Qor::LoopListener& l) const { return l.Hash(); }
};
