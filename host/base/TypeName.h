// Readable type names for log lines ("Game::Unit" rather than a mangled name). Any thread.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Host {

// The demangled name of a type, e.g. "Host::Transform".
std::string Demangle(const char* mangled);

inline std::string TypeNameOf(const std::type_info& type) { return Demangle(type.name()); }

template <typename T>
std::string TypeNameOf() {
    return Demangle(typeid(T).name());
}

// The last name outside template arguments: "Qor::Cfg::CfgRecycle" gives "CfgRecycle",
// "Host::Ref<Host::Object>" gives "Ref<Host::Object>".
std::string ShortTypeName(std::string_view fullName);

inline std::string ShortTypeNameOf(const std::type_info& type) { return ShortTypeName(TypeNameOf(type)); }

template <typename T>
std::string ShortTypeNameOf() {
    return ShortTypeName(TypeNameOf<T>());
}

}  // namespace Host
