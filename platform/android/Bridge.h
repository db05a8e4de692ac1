// Platform::Android::Bridge: the registry of stand-in classes behind the Java handles, and the
// switches tests use on it: replace a method's answer, make a call throw, make a class missing,
// count calls. Only on the Android platform kind do the classes answer; elsewhere every class is
// missing, as off a device. Any thread.
#pragma once

#include <string>

#include "platform/android/StandInClass.h"

namespace Platform::Android {

class Bridge {
public:
    // Adds a class, replacing one of the same name.
    static void Register(StandInClass definition);
    // Back to the default stand-in classes and their default settings, with no scripts, no
    // missing classes and no counts.
    static void Reset();

    // Answers every overload of `method` (static, instance or "<init>") with `answer` in place of
    // its own body. Argument checks still apply to methods the class declares; a method it does
    // not declare is answered whatever the arguments.
    static void Script(const std::string& className, const std::string& method, MethodBody answer);
    static void Answer(const std::string& className, const std::string& method, Value result);
    // Makes `method` raise an Android-side exception of `javaExceptionClass`.
    static void Throw(const std::string& className, const std::string& method, std::string javaExceptionClass,
                      std::string message);
    // Drops the scripted answer of `method`.
    static void Unscript(const std::string& className, const std::string& method);

    // A missing class raises java.lang.ClassNotFoundException when opened or called.
    static void SetMissing(const std::string& className, bool missing = true);
    // How many calls of `method` ran (scripted or not) since the last Reset.
    static int CallCount(const std::string& className, const std::string& method);
};

}  // namespace Platform::Android
