// Host::EnumNames: enumeration member names, declared beside each enum (HOST_ENUM_NAMES), or
// registered per type by hand or by the reflection registry, so that the formatter prints "Running"
// rather than 1 (a value without a name prints as its number). Any thread.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Host {

namespace EnumNamesDetail {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

constexpr bool IsIdentifier(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (const char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// True when `names` (HOST_ENUM_NAMES's members as one text) is exactly `count` plain member names
// separated by commas: a qualified name, an "= value" or a stray comma would name nothing.
constexpr bool AreMemberNames(std::string_view names, std::size_t count) {
    if (Trim(names).empty()) return count == 0;
    std::size_t found = 0;
    while (true) {
        const std::size_t comma = names.find(',');
        if (!IsIdentifier(Trim(names.substr(0, comma)))) return false;
        ++found;
        if (comma == std::string_view::npos) return found == count;
        names.remove_prefix(comma + 1);
    }
}

}  // namespace EnumNamesDetail

// The members of one enumeration in declared order, as HOST_ENUM_NAMES lists them. The names point
// into the macro's string literal, so the table holds no copy of them. Built once, then read-only.
class EnumNameTable {
public:
    struct Entry {
        std::string_view name;
        std::int64_t value;
    };

    // `names` is the members' names as one comma-separated text, `values` the members in the same order.
    template <typename E>
    EnumNameTable(std::string_view names, std::initializer_list<E> values) {
        static_assert(std::is_enum_v<E>);
        entries_.reserve(values.size());
        for (const E value : values) {
            const std::size_t comma = names.find(',');
            entries_.push_back({EnumNamesDetail::Trim(names.substr(0, comma)), static_cast<std::int64_t>(value)});
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        }
    }

    const std::vector<Entry>& Entries() const { return entries_; }

    // Case-sensitive; none for a name that is not a member.
    std::optional<std::int64_t> Parse(std::string_view name) const {
        for (const Entry& e : entries_)
            if (e.name == name) return e.value;
        return std::nullopt;
    }

private:
    std::vector<Entry> entries_;
};

class EnumNames {
public:
    // Adds names for `type`'s values; a value that already has a name keeps it (aliases come later).
    static void Register(std::type_index type, std::vector<std::pair<std::int64_t, std::string>> names);
    static void Register(std::type_index type, const EnumNameTable& names);

    template <typename E>
    requires std::is_enum_v<E>
    static void Register(std::initializer_list<std::pair<E, const char*>> names) {
        std::vector<std::pair<std::int64_t, std::string>> table;
        table.reserve(names.size());
        for (const auto& [value, name] : names) table.emplace_back(static_cast<std::int64_t>(value), name);
        Register(typeid(E), std::move(table));
    }

    // Appends the name of `value` and returns true, or returns false when it has none. In strict
    // builds (BRASK_STRICT_ENUMS, the tests) a type with no names at all aborts, as ExpectNames.
    // Names declared beside a type count from the first EnumNamesOf of it (the formatter calls it).
    static bool AppendName(std::string& out, std::type_index type, std::int64_t value);

    // For code about to look up a name of `type`: in strict builds a type that nobody named (no
    // HOST_ENUM_NAMES, no registration) is a mistake to catch where it happens, so this logs an error
    // naming the type and aborts. Otherwise it does nothing and the lookup answers as it can.
    static void ExpectNames(std::type_index type);
};

// True for an enumeration with HOST_ENUM_NAMES beside it.
template <typename E>
concept DeclaresEnumNames = std::is_enum_v<E> && requires(E e) {
    { HostEnumNamesOf(e) } -> std::convertible_to<const EnumNameTable&>;
};

// The names declared beside E, or null when it has none. The first call also registers them for E,
// so that the untyped path (EnumNames::AppendName) finds them.
template <typename E>
requires std::is_enum_v<E>
const EnumNameTable* EnumNamesOf() {
    if constexpr (DeclaresEnumNames<E>) {
        static const EnumNameTable* const table = [] {
            const EnumNameTable& names = HostEnumNamesOf(E{});
            EnumNames::Register(typeid(E), names);
            return &names;
        }();
        return table;
    } else {
        return nullptr;
    }
}

}  // namespace Host

// Declares the member names of an enumeration, at namespace scope right after it (after the class,
// with the qualified name, for one nested in a class):
//   HOST_ENUM_NAMES(Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom);
// The values come from the members themselves, so explicit values, aliases and flags need nothing
// more; of several names for one value the first is the one printed. No member names at all say the
// type is known to have none: its values print as numbers, strict builds included. Defines
// HostEnumNamesOf in the enclosing namespace, found by argument-dependent lookup. An enumeration
// nested in a class template is a new type per instantiation and cannot be named here: declare it
// beside the template and alias it inside (as BuilderCache does).
#define HOST_ENUM_NAMES(EnumType, ...)                                                                                \
    inline const ::Host::EnumNameTable& HostEnumNamesOf(EnumType) {                                                   \
        using enum EnumType;                                                                                          \
        static_assert(::Host::EnumNamesDetail::AreMemberNames(#__VA_ARGS__,                                           \
                                                              ::std::initializer_list<EnumType>{__VA_ARGS__}.size()), \
                      "HOST_ENUM_NAMES(" #EnumType ", ...) takes plain member names");                                \
        static const ::Host::EnumNameTable hostEnumNames(#__VA_ARGS__,                                                \
                                                         ::std::initializer_list<EnumType>{__VA_ARGS__});             \
        return hostEnumNames;                                                                                         \
    }                                                                                                                 \
    static_assert(true)

// Inside a class whose enumeration is private, so that the HOST_ENUM_NAMES line after the class may
// name it: HOST_ENUM_NAMES_ACCESS(Contact); in the class, HOST_ENUM_NAMES(World::Contact, ...) after.
#define HOST_ENUM_NAMES_ACCESS(EnumType) friend const ::Host::EnumNameTable& HostEnumNamesOf(EnumType)
