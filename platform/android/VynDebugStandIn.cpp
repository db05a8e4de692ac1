// com.vyn.sdk.debug.Debug: keeps the listener the services client registers; tests emit lines
// through it. The Bridge's reset builds the class anew, which forgets the listener.
#include <mutex>

#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/VynDebug.h"

namespace Platform::Android {

namespace {
std::mutex g_mutex;
ProxyRef g_listener;

ProxyRef Listener() {
    std::lock_guard lock(g_mutex);
    return g_listener;
}

StandInClass Debug() {
    using T = Type;
    StandInClass c(kVynDebugClass);
    c.Static("setDebugListener", {T::Object}, T::Void, [](const Invocation& call) -> Value {
        const ProxyRef* listener = std::get_if<ProxyRef>(&call.args[0]);
        std::lock_guard lock(g_mutex);
        g_listener = listener ? *listener : nullptr;
        return {};
    });
    return c;
}
}  // namespace

void VynDebug::Emit(std::string line) {
    if (ProxyRef listener = Listener()) AndroidThread::CallProxy(std::move(listener), "onLog", {std::move(line)});
}

bool VynDebug::HasListener() {
    return Listener() != nullptr;
}

std::vector<StandInClass> VynDebugStandInClasses() {
    {
        std::lock_guard lock(g_mutex);
        g_listener = nullptr;
    }
    return {Debug()};
}

}  // namespace Platform::Android
