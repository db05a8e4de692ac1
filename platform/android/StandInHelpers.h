// Small helpers shared by the default stand-in classes (internal to platform/).
#pragma once

#include <string>
#include <variant>
#include <vector>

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

}  // namespace Platform::Android
