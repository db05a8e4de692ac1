// StringUtility: the table tool's text functions: spreadsheet cell texts to numbers, flags,
// enumeration values, vectors, colours and one- and two-level arrays of them, and a few other text
// helpers. Parsers never fail on bad text: they fall back to 0, false, the zero value, a zero
// vector or white, as each says. Splits keep empty parts; an empty text gives no array at all.
// Stateless; any thread (GetRandomString: main thread, it draws from the engine's generator).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Excel/ExcelPatchNumbers.h"
#include "host/base/Color.h"
#include "host/base/EnumNames.h"
#include "host/base/Format.h"
#include "host/base/TypeName.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

// One inner array of a two-level array.
struct StringArr {
    std::vector<std::string> array;
};
struct IntArr {
    std::vector<int> array;
};
struct FloatArr {
    std::vector<float> array;
};
struct BoolArr {
    std::vector<bool> array;
};
struct Vector2Arr {
    std::vector<Host::Vector2> array;
};
struct Vector3Arr {
    std::vector<Host::Vector3> array;
};
struct Vector2IntArr {
    std::vector<Host::Vector2Int> array;
};
struct Vector3IntArr {
    std::vector<Host::Vector3Int> array;
};
struct ColorArr {
    std::vector<Host::Color> array;
};
struct Color32Arr {
    std::vector<Host::Color32> array;
};

class StringUtility {
public:
    // --- Scalars ----------------------------------------------------------------------------
    // Decimal, optional sign, blanks around allowed; 0 otherwise.
    static int StringToInt(std::string_view text);
    static std::uint8_t StringToByte(std::string_view text);
    // Decimal or exponent form with group separators, in the current number culture; 0 otherwise.
    static float StringToFloat(std::string_view text);
    // "True" or "False" in any case, blanks around allowed; false otherwise.
    static bool StringToBool(std::string_view text);

    // An empty text: the zero value. A number that is a defined value, or a defined value's name
    // (case counts): that value. Anything else logs "解析枚举错误 {0} : {1}" (after the parse error
    // itself for a text that is neither a number nor a name) and gives the zero value.
    template <typename E>
    requires std::is_enum_v<E>
    static E StringToEnum(std::string_view text) {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StringUtility_StringToEnum, E, text, Host::ShortTypeNameOf<E>());
        if (text.empty()) return E{};
        const Host::EnumNameTable* names = Host::EnumNamesOf<E>();
        auto defined = [&](std::int64_t value) {
            if (!names) return false;
            for (const auto& entry : names->Entries())
                if (entry.value == value) return true;
            return false;
        };
        std::int64_t value = 0;
        if (ParseInt32(text, value) && defined(value)) return static_cast<E>(value);
        const std::string_view trimmed = Trim(text);
        std::optional<std::int64_t> parsed;
        if (ParseInt64(trimmed, value))
            parsed = value;
        else if (names)
            parsed = names->Parse(trimmed);
        if (!parsed) LogEnumParseError(text);
        if (!parsed || !defined(*parsed)) {
            LogEnumError(Host::ShortTypeNameOf<E>(), text);
            return E{};
        }
        return static_cast<E>(*parsed);
    }

    // --- Vectors and colours (components split at `separator`) -----------------------------
    static Host::Vector2 StringToVector2(std::string_view text, char separator = ',');
    static Host::Vector3 StringToVector3(std::string_view text, char separator = ',');
    static Host::Vector2Int StringToVector2Int(std::string_view text, char separator = ',');
    static Host::Vector3Int StringToVector3Int(std::string_view text, char separator = ',');
    static Host::Color StringToColor(std::string_view text, char separator = ',');
    static Host::Color32 StringToColor32(std::string_view text, char separator = ',');

    // --- One-level arrays (vector and colour elements split their components at ',') --------
    static std::optional<std::vector<std::string>> StringToStringArray(std::string_view text, char separator);
    static std::optional<std::vector<int>> StringToIntArray(std::string_view text, char separator);
    static std::optional<std::vector<float>> StringToFloatArray(std::string_view text, char separator);
    static std::optional<std::vector<bool>> StringToBoolArray(std::string_view text, char separator);
    static std::optional<std::vector<Host::Vector2>> StringToVector2Array(std::string_view text, char separator);
    static std::optional<std::vector<Host::Vector3>> StringToVector3Array(std::string_view text, char separator);
    static std::optional<std::vector<Host::Vector2Int>> StringToVector2IntArray(std::string_view text, char separator);
    static std::optional<std::vector<Host::Vector3Int>> StringToVector3IntArray(std::string_view text, char separator);
    static std::optional<std::vector<Host::Color>> StringToColorArray(std::string_view text, char separator);
    static std::optional<std::vector<Host::Color32>> StringToColor32Array(std::string_view text, char separator);

    template <typename E>
    requires std::is_enum_v<E>
    static std::optional<std::vector<E>> StringToEnumArray(std::string_view text, char separator) {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StringUtility_StringToEnumArray, std::optional<std::vector<E>>, text,
                         separator);
        if (text.empty()) return std::nullopt;
        std::vector<E> values;
        for (std::string_view part : Split(text, separator)) values.push_back(StringToEnum<E>(part));
        return values;
    }

    // --- Two-level arrays: parts at `outer`, each parsed at `inner` (an empty part gives an
    // empty inner array) ------------------------------------------------------------------------
    static std::optional<std::vector<StringArr>> StringToStringArray2D(std::string_view text, char outer, char inner);
    static std::optional<std::vector<IntArr>> StringToIntArray2D(std::string_view text, char outer, char inner);
    static std::optional<std::vector<FloatArr>> StringToFloatArray2D(std::string_view text, char outer, char inner);
    static std::optional<std::vector<BoolArr>> StringToBoolArray2D(std::string_view text, char outer, char inner);
    static std::optional<std::vector<Vector2Arr>> StringToVector2Array2D(std::string_view text, char outer, char inner);
    static std::optional<std::vector<Vector3Arr>> StringToVector3Array2D(std::string_view text, char outer, char inner);
    static std::optional<std::vector<Vector2IntArr>> StringToVector2IntArray2D(std::string_view text, char outer,
                                                                               char inner);
    static std::optional<std::vector<Vector3IntArr>> StringToVector3IntArray2D(std::string_view text, char outer,
                                                                               char inner);
    static std::optional<std::vector<ColorArr>> StringToColorArray2D(std::string_view text, char outer, char inner);
    static std::optional<std::vector<Color32Arr>> StringToColor32Array2D(std::string_view text, char outer, char inner);

    // --- Other text functions ---------------------------------------------------------------
    // "<color=#RRGGBBAA>text</color>"; the texts of the longer forms are joined first.
    static std::string AddColor(std::string_view text, Host::Color color);
    static std::string AddColor(std::string_view text1, std::string_view text2, Host::Color color);
    static std::string AddColor(std::string_view text1, std::string_view text2, std::string_view text3,
                                Host::Color color);
    template <typename T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static std::string
        AddColor(const T& value, Host::Color color) {
        return AddColor(std::string_view(Host::Format("{0}", value)), color);
    }
    // `text` cut where its width (ideographs U+4E00 to U+9FBB count two) passes `width`, followed
    // by `suffix`; unchanged when it fits, for a width of 0 or less, or one of twice its length.
    static std::string AbbrevStringWithinLength(std::string_view text, int width, std::string_view suffix);
    // `length` characters from the fixed alphabet (its last character is never picked).
    static std::string GetRandomString(int length);

    // The values' texts joined by `separator`; none for no values.
    template <typename T>
    static std::optional<std::string> Join(const std::vector<T>& values, std::string_view separator) {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StringUtility_Join, std::optional<std::string>, separator);
        if (values.empty()) return std::nullopt;
        std::string out;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) out.append(separator);
            out += TextOf(values[i]);
        }
        return out;
    }

    // Full-width forms U+FF01 to U+FF5E and the ideographic space to their half-width forms.
    static std::string ToDBC(std::string_view text);
    // The ASCII code of a one-character text (63 beyond ASCII); -1 with an error line otherwise.
    static int Asc(std::string_view character);
    // The one-character text of an ASCII code ("?" above 127); "" with an error line outside 0-255.
    static std::string Chr(int asciiCode);
    // `text` without surrogate-range, private-use, unassigned and dingbat characters.
    static std::string FilterEmoji(std::string_view text);
    static bool IsFilterEmoji(std::string_view text);

    // (prefix, middle, digits) of `key`: the trailing decimal digits, and what lies between the
    // first prefix-length characters and them (empty when the key is shorter than both).
    static std::tuple<std::string, std::string, std::string> Get3Segment(std::string_view key, std::string_view prefix);

    // The entries whose key begins with `prefix`, grouped by the key's digits in order of first
    // appearance, each group holding (middle, value) pairs in entry order.
    template <typename V>
    using PrefixGroups = std::vector<std::pair<std::string, std::vector<std::pair<std::string, V>>>>;
    template <typename Map, typename V = std::decay_t<decltype(std::declval<const Map&>().begin()->second)>>
    static PrefixGroups<V> GetValuesWithoutPrefix(const Map& entries, std::string_view prefix) {
        BRASK_PATCH_HOOK(Brask::HotFix::PatchNo::StringUtility_GetValuesWithoutPrefix, PrefixGroups<V>, prefix);
        PrefixGroups<V> groups;
        for (const auto& [key, value] : entries) {
            if (std::string_view(key).substr(0, prefix.size()) != prefix) continue;
            auto [p, middle, digits] = Get3Segment(key, prefix);
            auto group = groups.begin();
            while (group != groups.end() && group->first != digits) ++group;
            if (group == groups.end()) group = groups.insert(groups.end(), {digits, {}});
            group->second.emplace_back(std::move(middle), value);
        }
        return groups;
    }

    // `text` split at every `separator`, empty parts kept.
    static std::vector<std::string_view> Split(std::string_view text, char separator);

private:
    static std::string_view Trim(std::string_view text);
    static bool ParseInt32(std::string_view text, std::int64_t& value);
    static bool ParseInt64(std::string_view text, std::int64_t& value);
    static void LogEnumParseError(std::string_view text);
    static void LogEnumError(const std::string& typeName, std::string_view text);
    template <typename T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string(std::string_view(value));
        else if constexpr (std::is_same_v<T, std::optional<std::string>>)
            return value ? *value : std::string();
        else
            return Host::Format("{0}", value);
    }
};
