#include "core/Runtime/Utils/MixedValueParser.h"

#include <array>
#include <cstddef>

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/Utils/TrackDirectionType.h"
#include "host/base/Format.h"
#include "host/base/NumberParse.h"
#include "host/base/Quaternion.h"
#include "host/base/Text.h"
#include "host/base/Vector2.h"

namespace Qor {
namespace {

namespace TextUtil = Host::TextUtil;

// Property texts are data, so they read the same on every device: invariant digits, a point as
// the decimal mark and commas as group separators before it, blanks around.
float ReadFloat(std::string_view part) {
    std::string text = TextUtil::Trim(part);
    const std::size_t point = text.find_first_of(".eE");
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != ',' || (point != std::string::npos && i > point)) digits += text[i];
    float value = 0;
    return Host::TryParse(digits, value) ? value : 0.0f;
}

int ReadInt(std::string_view part) {
    int value = 0;
    return Host::TryParse(TextUtil::Trim(part), value) ? value : 0;
}

bool ReadBool(std::string_view text) {
    return TextUtil::Equals(TextUtil::Trim(text), "true", TextUtil::StringComparison::OrdinalIgnoreCase);
}

// The first N comma-separated parts as floats; none when there are fewer than N.
template <std::size_t N>
std::optional<std::array<float, N>> ReadComponents(const std::string& value) {
    const std::vector<std::string> parts = TextUtil::Split(value, U',');
    if (parts.size() < N) return std::nullopt;
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = ReadFloat(parts[i]);
    return out;
}

// The x, y, z of one array item; missing parts read as 0.
Host::Vector3 ReadVector3Item(const std::string& item) {
    const std::vector<std::string> parts = TextUtil::Split(item, U',');
    float f[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) f[i] = ReadFloat(parts[i]);
    return {f[0], f[1], f[2]};
}

template <typename E, typename Read>
std::optional<MixedValue> ReadArray(const std::string& value, Read read) {
    std::vector<E> items;
    for (const std::string& item : TextUtil::Split(value, U';')) items.push_back(read(item));
    return MixedValue::New<std::vector<E>>(std::move(items));
}

MixedValueParser::ParserMap BuiltIn() {
    using Result = std::optional<MixedValue>;
    MixedValueParser::ParserMap map;
    map.Add("bool", [](const std::string& v) -> Result { return MixedValue::New<bool>(ReadBool(v)); });
    map.Add("int", [](const std::string& v) -> Result { return MixedValue::New<int>(ReadInt(v)); });
    map.Add("float", [](const std::string& v) -> Result { return MixedValue::New<float>(ReadFloat(v)); });
    map.Add("string", [](const std::string& v) -> Result { return MixedValue::New<std::string>(v); });
    map.Add("vector2", [](const std::string& v) -> Result {
        auto c = ReadComponents<2>(v);
        if (!c) return std::nullopt;
        return MixedValue::New(Host::Vector2((*c)[0], (*c)[1]));
    });
    map.Add("vector3", [](const std::string& v) -> Result {
        auto c = ReadComponents<3>(v);
        if (!c) return std::nullopt;
        return MixedValue::New(Host::Vector3((*c)[0], (*c)[1], (*c)[2]));
    });
    map.Add("quaternion", [](const std::string& v) -> Result {
        auto c = ReadComponents<4>(v);
        if (!c) return std::nullopt;
        return MixedValue::New(Host::Quaternion((*c)[0], (*c)[1], (*c)[2], (*c)[3]));
    });
    map.Add("color_rgba", [](const std::string& v) -> Result {
        auto c = ReadComponents<4>(v);
        if (!c) return std::nullopt;
        return MixedValue::New(Host::Color((*c)[0], (*c)[1], (*c)[2], (*c)[3]));
    });
    map.Add("color_rgba255", [](const std::string& v) -> Result {
        auto c = ReadComponents<4>(v);
        if (!c) return std::nullopt;
        return MixedValue::New(Host::Color((*c)[0] / 255.0f, (*c)[1] / 255.0f, (*c)[2] / 255.0f, (*c)[3] / 255.0f));
    });
    map.Add("color_rgb255", [](const std::string& v) -> Result {
        auto c = ReadComponents<3>(v);
        if (!c) return std::nullopt;
        return MixedValue::New(Host::Color((*c)[0] / 255.0f, (*c)[1] / 255.0f, (*c)[2] / 255.0f, 1.0f));
    });
    map.Add("int_array", [](const std::string& v) { return ReadArray<int>(v, ReadInt); });
    map.Add("string_array", [](const std::string& v) { return ReadArray<std::string>(v, std::identity()); });
    map.Add("float_array", [](const std::string& v) { return ReadArray<float>(v, ReadFloat); });
    map.Add("vector3_array", [](const std::string& v) { return ReadArray<Host::Vector3>(v, ReadVector3Item); });
    map.Add("track_dir", [](const std::string& v) -> Result {
        const std::string lower = TextUtil::ToLowerInvariant(v);
        TrackDirectionType dir = TrackDirectionType::Fixed;
        if (lower == "tangent") dir = TrackDirectionType::Tangent;
        if (lower == "target") dir = TrackDirectionType::Target;
        return MixedValue::New(dir);
    });
    return map;
}

}  // namespace

MixedValueParser::ParserMap& MixedValueParser::StringParserMap() {
    static ParserMap map = BuiltIn();
    return map;
}

std::optional<MixedValue> MixedValueParser::FromString(const std::string& value, const std::string& ctype) {
    const Parser* parser = StringParserMap().Find(ctype);
    if (!parser || !*parser) {
        D::Error("[MixedValue] Act property type '{0}' not supported.", ctype);
        return std::nullopt;
    }
    return (*parser)(value);
}

std::vector<std::string> MixedValueParser::GetRegisteredTypes() {
    std::vector<std::string> keys;
    for (const auto& entry : StringParserMap()) keys.push_back(entry.first);
    return keys;
}

std::string MixedValueParser::ToString(const Host::Vector3& v) {
    return Host::Format("{0},{1},{2}", v.x, v.y, v.z);
}

std::string MixedValueParser::ToString(const Host::Color& c) {
    return Host::Format("{0},{1},{2},{3}", c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, c.a * 255.0f);
}

}  // namespace Qor
