#include "host/base/Format.h"

#include <initializer_list>

#include "host/base/TypeName.h"
#include "host/base/Utf8.h"

namespace Host {

namespace {

// Indices and widths above this are mistakes, not layouts.
constexpr int kMaxIndexOrWidth = 1000000;

[[noreturn]] void Malformed(std::string_view format, std::string_view why) {
    throw FormatError("Input string was not in a correct format (" + std::string(why) + "): \"" + std::string(format) +
                      "\"");
}

void AppendComponents(std::string& out, std::string_view prefix, std::initializer_list<float> values,
                      std::string_view format, std::string_view fallback, const Culture& culture) {
    out += prefix;
    out += '(';
    bool first = true;
    for (const float v : values) {
        if (!first) out += ", ";
        first = false;
        AppendFloat(out, v, format.empty() ? fallback : format, culture);
    }
    out += ')';
}

}  // namespace

void FormatValue(std::string& out, bool value, std::string_view, const Culture&) {
    out += value ? "True" : "False";
}

void FormatValue(std::string& out, char value, std::string_view, const Culture&) {
    out += value;
}

void FormatValue(std::string& out, std::string_view value, std::string_view, const Culture&) {
    out += value;
}

void FormatValue(std::string& out, const Vector2& v, std::string_view format, const Culture& culture) {
    AppendComponents(out, "", {v.x, v.y}, format, "F2", culture);
}

void FormatValue(std::string& out, const Vector3& v, std::string_view format, const Culture& culture) {
    AppendComponents(out, "", {v.x, v.y, v.z}, format, "F2", culture);
}

void FormatValue(std::string& out, const Quaternion& q, std::string_view format, const Culture& culture) {
    AppendComponents(out, "", {q.x, q.y, q.z, q.w}, format, "F5", culture);
}

void FormatValue(std::string& out, const Color& c, std::string_view format, const Culture& culture) {
    AppendComponents(out, "RGBA", {c.r, c.g, c.b, c.a}, format, "F3", culture);
}

namespace {

// Writes `value` when it holds a T.
template <typename T>
bool AppendIf(std::string& out, const Any& value, std::string_view format, const Culture& culture) {
    const T* held = As<T>(value);
    if (held == nullptr) return false;
    FormatDetail::Write<T>(out, held, format, culture);
    return true;
}

template <typename... T>
bool AppendFirst(std::string& out, const Any& value, std::string_view format, const Culture& culture) {
    return (AppendIf<T>(out, value, format, culture) || ...);
}

}  // namespace

void AppendAny(std::string& out, const Any& value, std::string_view format, const Culture& culture) {
    if (!value.has_value()) return;
    if (AppendFirst<int, std::int64_t, float, double, bool, std::string, const char*, std::string_view, char, unsigned,
                    std::uint64_t, std::int16_t, std::uint16_t, std::int8_t, std::uint8_t, long long,
                    unsigned long long, Vector2, Vector3, Quaternion, Color>(out, value, format, culture))
        return;
    out += TypeNameOf(value.type());
}

void AppendEnum(std::string& out, const std::type_info& type, std::uint64_t bits, bool isSigned, int widthBits,
                std::string_view format, const Culture& culture) {
    if (format.empty() || format == "G" || format == "g") {
        if (EnumNames::AppendName(out, type, static_cast<std::int64_t>(bits))) return;
        format = {};
    }
    AppendInteger(out, bits, isSigned, widthBits, format, culture);
}

void AppendFormat(std::string& out, const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    const std::size_t n = format.size();
    std::size_t i = 0;
    const auto skipSpaces = [&]() {
        while (i < n && format[i] == ' ') ++i;
    };
    const auto readNumber = [&](std::string_view what) {
        if (i >= n || format[i] < '0' || format[i] > '9') Malformed(format, what);
        int value = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            value = value * 10 + (format[i] - '0');
            if (value >= kMaxIndexOrWidth) Malformed(format, what);
            ++i;
        }
        return value;
    };
    while (i < n) {
        const std::size_t brace = format.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            out.append(format.substr(i));
            return;
        }
        out.append(format.substr(i, brace - i));
        i = brace;
        if (i + 1 < n && format[i + 1] == format[i]) {
            out += format[i];
            i += 2;
            continue;
        }
        if (format[i] == '}') Malformed(format, "unbalanced '}'");
        ++i;
        const int index = readNumber("bad item index");
        skipSpaces();
        int width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            skipSpaces();
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            width = readNumber("bad alignment");
            skipSpaces();
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            const std::size_t start = ++i;
            while (i < n && format[i] != '}') {
                if (format[i] == '{') Malformed(format, "'{' inside an item's format");
                ++i;
            }
            spec = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') Malformed(format, "unclosed item");
        ++i;
        if (static_cast<std::size_t>(index) >= args.size()) {
            throw FormatError("Index (zero based) must be less than the size of the argument list: {" +
                              std::to_string(index) + "} with " + std::to_string(args.size()) + " argument(s)");
        }
        const std::size_t start = out.size();
        args[static_cast<std::size_t>(index)].Write(out, spec, culture);
        if (width > 0) {
            // Alignment counts characters, that is code points.
            const std::size_t length = Utf8::CodePointCount(std::string_view(out).substr(start));
            if (length < static_cast<std::size_t>(width)) {
                const std::size_t pad = static_cast<std::size_t>(width) - length;
                if (left) {
                    out.append(pad, ' ');
                } else {
                    out.insert(start, pad, ' ');
                }
            }
        }
    }
}

}  // namespace Host
