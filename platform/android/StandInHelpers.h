// Small helpers shared by the default stand-in classes (internal to platform/).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/android/AndroidException.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/StandInClass.h"

namespace Platform::Android {

// The object argument at `index`; a null one raises java.lang.NullPointerException, as the
// Android method would when it used it.
inline JavaObject RequiredObject(const Invocation& call, std::size_t index) {
    auto object = call.Arg<JavaObject>(index);
    if (!object) {
        throw AndroidException("java.lang.NullPointerException",
                               "argument " + std::to_string(index) + " of " + call.className + "." + call.method);
    }
    return object;
}

// The stand-in data of an object argument, or a default T when it is null or holds none.
template <typename T>
T StateOf(const Invocation& call, std::size_t index) {
    const auto* state = call.Arg<JavaObject>(index).State<T>();
    return state ? *state : T{};
}

// The call as a record line: the method and its text, flag and number arguments, each after a
// space ("notifyGetPhoneCodeResult true sent"); a text list is written "[a,b]", objects and
// proxies are left out.
inline std::string CallLine(const Invocation& call) {
    std::string line = call.method;
    for (const Value& arg : call.args) {
        if (const auto* text = std::get_if<std::string>(&arg)) line += " " + *text;
        if (const auto* flag = std::get_if<bool>(&arg)) line += *flag ? " true" : " false";
        if (const auto* n = std::get_if<std::int32_t>(&arg)) line += " " + std::to_string(*n);
        if (const auto* n = std::get_if<std::int64_t>(&arg)) line += " " + std::to_string(*n);
        if (const auto* texts = std::get_if<std::vector<std::string>>(&arg)) {
            line += " [";
            for (std::size_t i = 0; i < texts->size(); ++i) line += (i ? "," : "") + (*texts)[i];
            line += "]";
        }
    }
    return line;
}

// Adds text getters to a bean class, each answering one member of the T its objects hold ("" for
// an object that holds none): a store's product or purchase.
template <typename T>
void AddTextGetters(StandInClass& c, std::initializer_list<std::pair<const char*, std::string T::*>> getters) {
    for (const auto& [name, member] : getters)
        c.Method(name, {}, Type::String, [member = member](const Invocation& call) -> Value {
            const auto* state = call.self.State<T>();
            return state ? (*state).*member : std::string();
        });
}

// What a family of scripted stand-in classes keeps: its settings (the defaults again at Reset, which
// the bridge's reset reaches through the family's class list), the calls it recorded and the
// listeners it keeps by key (a class name, or the listener's own key). Any thread.
template <typename Settings>
class StandInRecord {
public:
    Settings Current() const {
        std::lock_guard lock(mutex_);
        return settings_;
    }
    void Configure(const std::function<void(Settings&)>& edit) {
        std::lock_guard lock(mutex_);
        edit(settings_);
    }
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        settings_ = Settings();
        calls_.clear();
        listeners_.clear();
    }

    // Records `line`, or the call's own line when it is empty.
    void Record(const Invocation& call, std::string line = {}) {
        std::lock_guard lock(mutex_);
        calls_.push_back(line.empty() ? CallLine(call) : std::move(line));
    }
    // Keeps `listener` under `key` when it is a listener; anything else is passed over.
    void Keep(const std::string& key, const Value& listener) {
        std::lock_guard lock(mutex_);
        if (const auto* proxy = std::get_if<ProxyRef>(&listener)) listeners_[key] = *proxy;
    }
    ProxyRef ListenerOf(const std::string& key) const {
        std::lock_guard lock(mutex_);
        const auto it = listeners_.find(key);
        return it == listeners_.end() ? nullptr : it->second;
    }
    // Calls the kept listener's method on the Android thread; false when none is kept.
    bool Notify(const std::string& key, std::string method, std::vector<Value> args) const {
        ProxyRef listener = ListenerOf(key);
        if (!listener) return false;
        AndroidThread::CallProxy(std::move(listener), std::move(method), std::move(args));
        return true;
    }

private:
    mutable std::mutex mutex_;
    Settings settings_;
    std::vector<std::string> calls_;
    std::map<std::string, ProxyRef> listeners_;
};

}  // namespace Platform::Android
