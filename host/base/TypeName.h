// Readable type names for log lines ("Game::Unit" rather than a mangled name). Any thread.
#pragma once

#include <string>
#include <typeinfo>

namespace Host {

// The demangled name of a type, e.g. "Host::Transform".
std::string Demangle(const char* mangled);

inline std::string TypeNameOf(const std::type_info& type) { return Demangle(type.name()); }

template <typename T>
std::string TypeNameOf() {
    return Demangle(typeid(T).name());
}

}  // namespace Host
