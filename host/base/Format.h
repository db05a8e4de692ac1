// Host::Format: composite format strings ("{0} of {1:N2}", "{0,-8}", "{{" and "}}" for braces) over
// typed arguments; the one formatter behind log lines and game texts. Invariant culture unless one is
// passed. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "host/base/Any.h"
#include "host/base/Color.h"
#include "host/base/Culture.h"
#include "host/base/EnumNames.h"
#include "host/base/FormatError.h"
#include "host/base/NumberFormatter.h"
#include "host/base/Quaternion.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Host {

// A value joins the formatter through an overload of FormatValue in its own namespace or in Host:
//   void FormatValue(std::string& out, const T& value, std::string_view format, const Culture& culture);
// It appends the value's text for `format` (the part after ':' in "{0:...}", may be empty).
void FormatValue(std::string& out, bool value, std::string_view format, const Culture& culture);  // "True"/"False"
void FormatValue(std::string& out, char value, std::string_view format, const Culture& culture);
void FormatValue(std::string& out, std::string_view value, std::string_view format, const Culture& culture);
// "(x, y, z)" with each component by `format`, "F2" when it is empty; quaternions "F5"; colours
// "RGBA(r, g, b, a)" with "F3".
void FormatValue(std::string& out, const Vector2& value, std::string_view format, const Culture& culture);
void FormatValue(std::string& out, const Vector3& value, std::string_view format, const Culture& culture);
void FormatValue(std::string& out, const Quaternion& value, std::string_view format, const Culture& culture);
void FormatValue(std::string& out, const Color& value, std::string_view format, const Culture& culture);

// A boxed value (the argument lists of callers that pass `object`s): the held built-in number,
// bool, char, text, vector, quaternion or colour as above; empty prints nothing, any other type its
// type name.
void AppendAny(std::string& out, const Any& value, std::string_view format, const Culture& culture);

// An enumeration value: its registered name for "" and "G", else its number by the integer formats
// (for a type with no names at all, strict builds abort instead: see EnumNames::AppendName).
void AppendEnum(std::string& out, const std::type_info& type, std::uint64_t bits, bool isSigned, int widthBits,
                std::string_view format, const Culture& culture);

// One argument of a composite format: a borrowed value and the function that writes it. Lives only
// for the call it is made for.
class FormatArg {
public:
    using Writer = void (*)(std::string& out, const void* value, std::string_view format, const Culture& culture);

    FormatArg(const void* value, Writer writer) : value_(value), writer_(writer) {}
    void Write(std::string& out, std::string_view format, const Culture& culture) const {
        writer_(out, value_, format, culture);
    }

private:
    const void* value_;
    Writer writer_;
};

namespace FormatDetail {

template <typename T>
void Write(std::string& out, const void* p, std::string_view format, const Culture& culture) {
    const T& v = *static_cast<const T*>(p);
    if constexpr (FormattableInteger<T> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
        AppendNumber(out, v, format, culture);
    } else if constexpr (std::is_same_v<T, long double>) {
        AppendDouble(out, static_cast<double>(v), format, culture);
    } else if constexpr (std::is_enum_v<T>) {
        EnumNamesOf<T>();  // registers the names declared beside T for AppendEnum's lookup by type
        using U = std::underlying_type_t<T>;
        const auto bits = std::is_signed_v<U> ? static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                                              : static_cast<std::uint64_t>(v);
        AppendEnum(out, typeid(T), bits, std::is_signed_v<U>, static_cast<int>(sizeof(U) * 8), format, culture);
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
        if (v != nullptr) FormatValue(out, std::string_view(v), format, culture);
    } else if constexpr (std::is_same_v<T, Any>) {
        AppendAny(out, v, format, culture);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        FormatValue(out, std::string_view(v), format, culture);
    } else {
        FormatValue(out, v, format, culture);
    }
}

template <typename T>
FormatArg MakeArg(const T& value) {
    return FormatArg(&value, &Write<T>);
}

}  // namespace FormatDetail

// Appends `format` with its items replaced. Throws Host::FormatError for an item whose index has no
// argument, a lone '{' or '}', or a malformed alignment or item.
void AppendFormat(std::string& out, const Culture& culture, std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(const Culture& culture, std::string_view format, const Args&... args) {
    std::string out;
    if constexpr (sizeof...(Args) == 1) {
        // "{0}" alone is the argument's own text: written straight, without reading the format.
        if (format == "{0}") {
            (FormatDetail::Write<Args>(out, &args, {}, culture), ...);
            return out;
        }
    }
    const std::array<FormatArg, sizeof...(Args)> list{FormatDetail::MakeArg(args)...};
    AppendFormat(out, culture, format, list);
    return out;
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return Format(Culture::Invariant(), format, args...);
}

// The text of one value, as "{0:format}" would write it.
template <typename T>
std::string ToString(const T& value, std::string_view format = {}, const Culture& culture = Culture::Invariant()) {
    std::string out;
    FormatDetail::Write<T>(out, &value, format, culture);
    return out;
}

}  // namespace Host
