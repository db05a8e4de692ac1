// sdkvyn::Runtime::Native::AndroidObject: the services client's handle on an Android object, with
// static calls that never let an Android-side exception escape: they log it (on the services
// client's log, while it is on) and answer false or the given default. An absent target answers
// the same, silently. The instance calls do not catch. Main thread.
#pragma once

#include <exception>
#include <string>
#include <string_view>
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
        return Guarded(
            androidObject, false,
            [&](const Platform::Android::JavaObject& o) {
                o.Call(methodName, std::forward<Args>(args)...);
                return true;
            },
            "Exception call android object void method.e={0} methodName={1}", methodName);
    }
    template <typename... Args>
    static bool CallStaticSafe(const Platform::Android::JavaClass* androidClass, const std::string& methodName,
                               Args&&... args) {
        return Guarded(
            androidClass, false,
            [&](const Platform::Android::JavaClass& c) {
                c.CallStatic(methodName, std::forward<Args>(args)...);
                return true;
            },
            "Exception call android static void method.e={0} methodName={1}", methodName);
    }
    // The method's result; `def` for an absent target or an Android-side exception.
    template <typename T, typename... Args>
    static T CallSafeWithDef(const Platform::Android::JavaObject* androidObject, const std::string& methodName, T def,
                             Args&&... args) {
        return Guarded(
            androidObject, def,
            [&](const Platform::Android::JavaObject& o) { return o.Call<T>(methodName, std::forward<Args>(args)...); },
            "Exception call android object method.e={0} methodName={1} def={2}", methodName, def);
    }
    template <typename T, typename... Args>
    static T CallStaticSafeWithDef(const Platform::Android::JavaClass* androidClass, const std::string& methodName,
                                   T def, Args&&... args) {
        return Guarded(
            androidClass, def,
            [&](const Platform::Android::JavaClass& c) {
                return c.CallStatic<T>(methodName, std::forward<Args>(args)...);
            },
            "Exception call android static method.e={0} methodName={1} def={2}", methodName, def);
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
    // Runs `run` on a present target; an exception logs `format` with its text, the method name
    // and `extra` (the default), and answers `fallback`.
    template <typename R, typename Target, typename Run, typename... Extra>
    static R Guarded(const Target* target, R fallback, Run&& run, std::string_view format,
                     const std::string& methodName, const Extra&... extra) {
        if (!target || target->IsNull()) return fallback;
        try {
            return run(*target);
        } catch (const std::exception& e) {
            if (Vyn::Utils::LogUtil* log = Vyn::Utils::LogUtil::I())
                log->Log(Host::Format(format, e.what(), methodName, extra...));
        }
        return fallback;
    }
};

}  // namespace sdkvyn::Runtime::Native
