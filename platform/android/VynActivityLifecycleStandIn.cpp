// com.vyn.sdk.activity.ActivityLifecycle: keeps the foreground listeners the services client puts
// there; tests report foreground changes through it. The Bridge's reset builds the class anew,
// which forgets the listeners.
#include <map>
#include <mutex>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynActivityLifecycle.h"

namespace Platform::Android {

namespace {
std::mutex g_mutex;
std::map<std::string, ProxyRef> g_listeners;

StandInClass ActivityLifecycle() {
    using T = Type;
    StandInClass c(kVynActivityLifecycleClass);
    // Each call makes a new object. The listeners live in g_listeners, not in the object, so
    // whichever instance put is called on, the same map is used.
    c.Static("getInstance", {}, T::Object,
             [](const Invocation&) -> Value { return JavaObject::Make(kVynActivityLifecycleClass).Ref(); });
    c.Method("put", {T::String, T::Object}, T::Void, [](const Invocation& call) -> Value {
        const auto key = call.Arg<std::string>(0);
        const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[1]);
        std::lock_guard lock(g_mutex);
        // A null listener, or an argument that holds no proxy, removes the key: put("a", x) and
        // then put("a", null) leaves nothing under "a".
        if (listener && *listener)
            g_listeners[key] = *listener;
        else
            g_listeners.erase(key);
        return {};
    });
    return c;
}
}  // namespace

void VynActivityLifecycle::ChangeForeground(bool foreground) {
    std::map<std::string, ProxyRef> listeners;
    {
        std::lock_guard lock(g_mutex);
        // The copy lets the calls below run without the lock, so a listener may itself call put.
        // One removed after this point is still told of the current change.
        listeners = g_listeners;
    }
    for (auto& [key, listener] : listeners)
        AndroidThread::CallProxy(listener, "onForegroundChange", {foreground, StandIns::CurrentActivity().Ref()});
}

std::vector<std::string> VynActivityLifecycle::Keys() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> keys;
    for (const auto& [key, listener] : g_listeners) keys.push_back(key);
    return keys;
}

std::vector<StandInClass> VynActivityLifecycleStandInClasses() {
    {
        std::lock_guard lock(g_mutex);
        // The map outlives the class object, so building the class anew has to empty it
        // explicitly.
        g_listeners.clear();
    }
    return {ActivityLifecycle()};
}

}  // namespace Platform::Android
