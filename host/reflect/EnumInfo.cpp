/*
 * Keeps an enumeration's names and values as one list in the order given and answers lookups by
 * scanning it from the front, so the first match wins when a name or value repeats.
 */
#include "host/reflect/EnumInfo.h"

#include "host/base/EnumNames.h"
#include "host/reflect/TypeInfo.h"

namespace Host {

EnumInfo::EnumInfo(std::type_index id, std::string fullName) : id_(id), fullName_(std::move(fullName)) {
    SplitFullName(fullName_, namespace_, name_);
}

void EnumInfo::AddValue(std::string name, std::int64_t value) {
    // The name is copied here before the next line moves it away; in the other order a moved-from
    // string would be registered.
    EnumNames::Register(id_, {{value, name}});
    values_.emplace_back(std::move(name), value);
}

void EnumInfo::SetValues(const EnumNameTable& names) {
    values_.clear();
    values_.reserve(names.Entries().size());
    for (const EnumNameTable::Entry& e : names.Entries()) values_.emplace_back(std::string(e.name), e.value);
}

bool EnumInfo::IsDefined(std::int64_t value) const {
    for (auto& [n, v] : values_)
        if (v == value) return true;
    return false;
}

std::optional<std::int64_t> EnumInfo::Parse(std::string_view name) const {
    for (auto& [n, v] : values_)
        if (n == name) return v;
    return std::nullopt;
}

std::optional<std::string> EnumInfo::NameOf(std::int64_t value) const {
    for (auto& [n, v] : values_)
        if (v == value) return n;
    return std::nullopt;
}

}  // namespace Host
