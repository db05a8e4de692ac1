// Host::EnumNames: enumeration member names, registered per type by hand or by the reflection
// registry, so that the formatter prints "Running" rather than 1 (a value without a name prints as
// its number). Any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Host {

class EnumNames {
public:
    // Adds names for `type`'s values; a value that already has a name keeps it (aliases come later).
    static void Register(std::type_index type, std::vector<std::pair<std::int64_t, std::string>> names);

    template <typename E>
    requires std::is_enum_v<E>
    static void Register(std::initializer_list<std::pair<E, const char*>> names) {
        std::vector<std::pair<std::int64_t, std::string>> table;
        table.reserve(names.size());
        for (const auto& [value, name] : names) table.emplace_back(static_cast<std::int64_t>(value), name);
        Register(typeid(E), std::move(table));
    }

    // Appends the name of `value` and returns true, or returns false when it has none.
    static bool AppendName(std::string& out, std::type_index type, std::int64_t value);
};

}  // namespace Host
