// Small helpers shared by the default stand-in classes (internal to platform/).
#pragma once

#include <string>

#include "platform/android/AndroidException.h"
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

}  // namespace Platform::Android
