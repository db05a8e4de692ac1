// Platform::Android::JavaClass: a handle on an Android class opened by its Java name, for static
// calls and static fields. Cheap: callers open one per call and drop it. Any thread; calls run on
// the calling thread, as the bridge does on a device.
#pragma once

#include <string>
#include <vector>

#include "platform/android/JavaValue.h"

namespace Platform::Android {

class JavaClass {
public:
    // No class: every call raises a java.lang.NullPointerException.
    JavaClass() = default;
    // Opens the class; raises java.lang.ClassNotFoundException when it does not exist (always
    // off Android).
    explicit JavaClass(std::string javaName);

    const std::string& Name() const { return name_; }
    bool IsNull() const { return name_.empty(); }

    // Calls a static method by name: CallStatic<bool>("isEmulator"), CallStatic("exit", 0).
    // Raises AndroidException for a missing method, wrong arguments or a throwing method.
    template <typename R = void, typename... Args>
    R CallStatic(const std::string& method, Args&&... args) const;
    template <typename T>
    T GetStatic(const std::string& field) const;

    // Drops the handle (the class object stays on the Android side).
    void Dispose() { name_.clear(); }

private:
    std::string name_;
};

}  // namespace Platform::Android

#include "platform/android/JavaConvert.h"
