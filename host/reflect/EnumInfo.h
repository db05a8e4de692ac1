// Host::EnumInfo: the names and values of a registered enumeration, for files that store enums by
// name and for code that parses or checks enumerator names. Registered before main; read-only after.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"

namespace Host {

class EnumInfo {
public:
    EnumInfo(std::type_index id, std::string fullName);

    std::type_index Id() const { return id_; }
    const std::string& FullName() const { return fullName_; }
    const std::string& Name() const { return name_; }
    const std::string& Namespace() const { return namespace_; }

    // Enumerators in declared order.
    const std::vector<std::pair<std::string, std::int64_t>>& Values() const { return values_; }
    bool IsDefined(std::int64_t value) const;
    bool IsDefined(std::string_view name) const { return Parse(name).has_value(); }
    // Case-sensitive; none for a name that is not an enumerator.
    std::optional<std::int64_t> Parse(std::string_view name) const;
    // The first enumerator with this value, or none.
    std::optional<std::string> NameOf(std::int64_t value) const;

    // Also gives the value its name in formatted text (Host::EnumNames).
    void AddValue(std::string name, std::int64_t value);
    // The members declared beside the type (HOST_ENUM_NAMES), in place of any given before; the
    // formatter takes its names from the same table, on first use.
    void SetValues(const EnumNameTable& names);
    // Drops the members, for a registration that lists the names its files store itself.
    void ClearValues() { values_.clear(); }

private:
    std::type_index id_;
    std::string fullName_;
    std::string name_;
    std::string namespace_;
    std::vector<std::pair<std::string, std::int64_t>> values_;
};

}  // namespace Host
