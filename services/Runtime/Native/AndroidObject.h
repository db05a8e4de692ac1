// sdkvyn::Runtime::Native::AndroidObject: the services client's handle on an Android object, with
// static calls that never let an Android-side exception escape: they log it (on the services
// client's log, while it is on) and answer false or the given default. An absent target answers
// the same, silently. The instance calls do not catch. Main thread.
#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "host/base/Format.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaObject.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace sdkvyn::Runtime::Native {

class AndroidObject : public Platform::Android::JavaObject {
public:
    // Creates the Android object of `className` with the constructor taking `args`: texts, Android
    // objects, classes, proxies (runnables among them) or plain bridge values.
    template <typename A>
    AndroidObject(const std::string& className, const std::vector<A>& args) : JavaObject(Construct(className, args)) {}

    // True when the void method ran.
    template <typename... Args>
    static bool CallSafe(const Platform::Android::JavaObject* androidObject, const std::string& methodName,
                         Args&&... args) {
        if (!androidObject || androidObject->IsNull()) return false;
        try {
            androidObject->Call(methodName, std::forward<Args>(args)...);
            return true;
        } catch (const std::exception& e) {
            Log(Host::Format("Exception call android object void method.e={0} methodName={1}", e.what(), methodName));
        }
        return false;
    }
    template <typename... Args>
    static bool CallStaticSafe(const Platform::Android::JavaClass* androidClass, const std::string& methodName,
                               Args&&... args) {
        if (!androidClass || androidClass->IsNull()) return false;
        try {
            androidClass->CallStatic(methodName, std::forward<Args>(args)...);
            return true;
        } catch (const std::exception& e) {
            Log(Host::Format("Exception call android static void method.e={0} methodName={1}", e.what(), methodName));
        }
        return false;
    }
    // The method's result; `def` for an absent target or an Android-side exception.
    template <typename T, typename... Args>
    static T CallSafeWithDef(const Platform::Android::JavaObject* androidObject, const std::string& methodName, T def,
                             Args&&... args) {
        if (!androidObject || androidObject->IsNull()) return def;
        try {
            return androidObject->Call<T>(methodName, std::forward<Args>(args)...);
        } catch (const std::exception& e) {
            Log(Host::Format("Exception call android object method.e={0} methodName={1} def={2}", e.what(), methodName,
                             def));
        }
        return def;
    }
    template <typename T, typename... Args>
    static T CallStaticSafeWithDef(const Platform::Android::JavaClass* androidClass, const std::string& methodName,
                                   T def, Args&&... args) {
        if (!androidClass || androidClass->IsNull()) return def;
        try {
            return androidClass->CallStatic<T>(methodName, std::forward<Args>(args)...);
        } catch (const std::exception& e) {
            Log(Host::Format("Exception call android static method.e={0} methodName={1} def={2}", e.what(), methodName,
                             def));
        }
        return def;
    }

    // The method, or the static method of the object's class, with the values as its arguments (a
    // typed array passes as one argument). An Android-side exception reaches the caller.
    template <typename T = void, typename... Args>
    T CallSafe(const std::string& methodName, Args&&... args) const {
        return Call<T>(methodName, std::forward<Args>(args)...);
    }
    template <typename T = void, typename... Args>
    T CallStaticSafe(const std::string& methodName, Args&&... args) const {
        return CallStatic<T>(methodName, std::forward<Args>(args)...);
    }

private:
    template <typename A>
    static JavaObject Construct(const std::string& className, const std::vector<A>& args) {
        std::vector<Platform::Android::Value> values;
        values.reserve(args.size());
        for (const A& arg : args) values.push_back(Platform::Android::ToValue(arg));
        return Platform::Android::FromValue<JavaObject>(
            Platform::Android::detail::Invoke(Platform::Android::detail::CallKind::Constructor, className, "<init>",
                                              nullptr, std::move(values), Platform::Android::Type::Object));
    }
    static void Log(const std::string& line) {
        if (Vyn::Utils::LogUtil* log = Vyn::Utils::LogUtil::I()) log->Log(line);
    }
};

}  // namespace sdkvyn::Runtime::Native
