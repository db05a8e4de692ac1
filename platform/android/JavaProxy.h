// Platform::Android::JavaProxy: a C++ object that implements a Java interface by method name, so
// the Android side can call back into C++ (listeners, callbacks). The Android side invokes it on
// its own thread (AndroidThread), never on the main thread: handlers that touch game state queue
// their work to the main thread themselves.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

class JavaProxy {
public:
    using Handler = std::function<Value(const std::vector<Value>& args)>;

    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    // The Java interface it implements, e.g. "com.vyn.sdk.debug.IDebugListener".
    const std::string& InterfaceName() const { return interfaceName_; }

    // Answers `method` with `handler`. Set the handlers before handing the proxy over: they are
    // read from the Android thread without a lock.
    void On(std::string method, Handler handler) { handlers_[std::move(method)] = std::move(handler); }

    // Called by the Android side. The default runs the handler of `method`; a method without one
    // raises java.lang.NoSuchMethodError naming the interface and method.
    virtual Value Invoke(const std::string& method, const std::vector<Value>& args);

private:
    std::string interfaceName_;
    std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace Platform::Android
