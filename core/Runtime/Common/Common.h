// Qor::Common: the framework core's static helpers: number texts for the player's language, time
// stamps, numeric, angle, geometry and bit helpers, text, collection, stream and file helpers,
// scene and pointer-event helpers. Stateless apart from read-only tables, the unique-name counter
// and the shared UI hit list; any thread unless noted (scene helpers: main thread).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Debug/DExtensions.h"
#include "core/Runtime/Common/Stream.h"
#include "host/base/Any.h"
#include "host/base/Color.h"
#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/base/Regex.h"
#include "host/base/TypeName.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/reflect/EnumInfo.h"
#include "host/reflect/TypeRegistry.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/ui/ExecuteEvents.h"
#include "host/ui/PointerEventData.h"

namespace Host {
class Camera;
class Canvas;
class Material;
class RectTransform;
}  // namespace Host

namespace Qor {

namespace Detail {
// A keyed container, as opposed to a plain sequence.
template <typename T>
concept IsMap = requires {
    typename T::mapped_type;
};
}  // namespace Detail

class Common {
public:
    Common() = delete;

    // One unit of a language: applies from `digit` decimal digits on, dividing by 10^(digit - 1).
    struct IntUnitMapingInfo {
        int digit = 0;
        std::string desc;
    };

    // --- Number texts (current culture, current language) ---------------------------------
    // Grouped by three ("7,654,321"); Spanish uses dots.
    static std::string FormatNumberThousands(std::int32_t num);
    static std::string FormatNumberThousands(std::int64_t num);
    // Every run of digits in `txt` regrouped; a run beyond 64 bits throws std::out_of_range.
    static std::string FormatNumberThousandsWithTxt(std::string_view txt);
    // Shortened with the language's unit ("12.3K", "23.4万"); short numbers stay grouped.
    static std::string FormatNumber(std::int64_t num, int precision = 1, bool roundUp = false);
    static std::string FormatNumber(std::int32_t num, int precision = 1);
    // Above `threshold`, shortened on the K, M, B, T, AA ... EZ ladder ("1.5 AA"). A value below 1
    // that passes the threshold, NaN or infinity throws ArgumentOutOfRangeException.
    static std::string FormatNumber(double num, double threshold = 100000.0);
    static std::string FormatNumberWithSep(std::int64_t num, std::int64_t sepNum = 1000000);
    // "1.5 KB"; a negative `decimalPlaces` throws ArgumentOutOfRangeException.
    static std::string ToSizeSuffix(std::int64_t v, int decimalPlaces = 1);
    // "st", "nd", "rd", "th"; empty for ranks below 1.
    static std::string_view GetPositionSuffix(int rank);
    // The localized elapsed time: `localKey` holds one key per bracket (seconds, minutes, hours,
    // days, months, years at 1 to 6; 0 unused). A missing entry throws std::out_of_range.
    static std::string FormatOfflineTime(std::int64_t time, const std::vector<std::string>& localKey);
    static int DisplayKeyFromOfflineTime(std::int64_t time);

    // Index = power of 1000: "", "K", "M", "B", "T", then "AA" to "EZ".
    static const std::vector<std::string>& NumSpecification();
    static const std::unordered_map<std::string, std::vector<IntUnitMapingInfo>>& IntUnitMaping();
    static const std::vector<std::string>& SizeSuffixes();

    // --- Time stamps (milliseconds since 1970-01-01 00:00:00, truncated) --------------------
    static constexpr std::int64_t UTC_1970_TICK = 621355968000000000;
    static Host::DateTime UTC_1970() { return Host::DateTime(UTC_1970_TICK); }
    static std::int64_t GetUtcTime();
    static std::int64_t GetUtcTimestamp();
    static std::int64_t GetLocalTimestamp();
    // The kind of `dateTime` is ignored.
    static std::int64_t ToUTCTimestamp(Host::DateTime dateTime);
    static std::int64_t TicksToUTCTimestamp(std::int64_t seconds);
    static std::int64_t TotalSeconds(Host::DateTime dateTime);
    // "yyyy-MM-dd HH:mm:ss.ffffff" of now, UTC.
    static std::string GetFormatUTCTime();
    // The epoch plus milliseconds as local wall time, no offset applied; not a number throws
    // Host::FormatError.
    static Host::DateTime ConvertUnixTimeStampToDateTime(std::string_view strTimestamp);
    // The epoch plus seconds: kind unspecified / kind UTC.
    static Host::DateTime ConvertUtcTimeStampToDateTime(std::int64_t timestamp);
    static Host::DateTime UnixTimestampToDateTime(std::int64_t timestamp);

    // --- Numbers --------------------------------------------------------------------------
    static float GetRangeValue(float v, float min, float max);
    // Halves away from zero; `precision` 0 to 15.
    static float Round(float num, int precision);
    static double Round(double num, int precision);
    static bool FloatEqual(float a, float b, float tolerance = 1.401298464324817e-45f);
    static bool Approximately(float a, float b, float esp = 0.0001f);
    static bool IsClamp(int value, int minValue, int maxValue);
    static int Clamp(int value, int min, int max);
    static float InverseLerpLong(std::int64_t a, std::int64_t b, std::int64_t value);
    static std::int64_t LerpLong(std::int64_t a, std::int64_t b, float t);
    // Median of list[startIndex..endIndex] of a sorted list; false and 0 for an index past the end.
    static bool CalcMedian(float& median, const std::vector<float>& list, int startIndex, int endIndex);
    // Halves to even.
    static Host::Vector2Int ToVector2Int(Host::Vector2 v);
    // 0xRRGGBBAA.
    static Host::Color ConverHex2RGBA(std::uint32_t hex);

    // --- Angles in degrees ----------------------------------------------------------------
    static float SimplifyDegree_360(float degreeValue);
    static float SimplifyDegree_90(float degreeValue);
    static float DegreeTowards(float from, float to, float maxDelta);

    // --- Geometry (x-z plane) -------------------------------------------------------------
    // Points where the segment crosses the circle around `ptCenter` of radius `Radius2`: 0, 1 or 2.
    static int LineInterCircle(Host::Vector3 ptStart, Host::Vector3 ptEnd, Host::Vector3 ptCenter, double Radius2,
                               Host::Vector3& ptInter1, Host::Vector3& ptInter2);
    // Appends the rectangle's border cells, anticlockwise from (minX, minY).
    static void GetSurroundPath(int minX, int maxX, int minY, int maxY, std::vector<Host::Vector2Int>& result);

    // --- Bits -----------------------------------------------------------------------------
    static std::uint8_t RecyclingShiftLeft(std::uint8_t v, int bits);
    static std::uint32_t RecyclingShiftLeft(std::uint32_t v, int bits);
    static std::uint8_t RecyclingShiftRight(std::uint8_t v, int bits);
    static std::uint32_t RecyclingShiftRight(std::uint32_t v, int bits);
    static void UInt4Bit(std::uint32_t v, std::uint32_t& v1, std::uint32_t& v2, std::uint32_t& v3, std::uint32_t& v4);
    static void Bit4UInt(std::uint32_t v1, std::uint32_t v2, std::uint32_t v3, std::uint32_t v4, std::uint32_t& v);

    // --- Texts ----------------------------------------------------------------------------
    // Null and empty texts are both empty. The string and pointer forms keep a call with a
    // std::string or a literal from being ambiguous between the view and the optional.
    static bool IsEmpty(std::string_view str) { return str.empty(); }
    static bool IsEmpty(const std::string& str) { return str.empty(); }
    static bool IsEmpty(const char* str) { return str == nullptr || *str == '\0'; }
    static bool IsEmpty(const std::optional<std::string>& str) { return !str || str->empty(); }
    static std::string Concat(const std::vector<std::string>& parts, std::string_view seperator);
    // "prefix_100000", then "prefix_100001", ...; main thread.
    static std::string GetUniqueName(std::string_view prefix);
    // "a=1|b=2" as a map; pieces without `kvSep` are skipped, a repeated key throws
    // std::invalid_argument, and in the integer form a key that is not a number Host::FormatError.
    static std::unordered_map<std::string, std::string> SplitStringStringMap(std::string_view ssm, char32_t sep = U'|',
                                                                             char32_t kvSep = U'=',
                                                                             bool isTrim = false);
    static std::unordered_map<int, std::string> SplitIntStringMap(std::string_view ssm, char32_t sep = U'|',
                                                                  char32_t kvSep = U'=', bool isTrim = false);
    // The pairs in the map's own order.
    template <typename Map>
    static std::string ConcatStringStringMap(const Map& desc, char sep, char kvSep = '=');
    // Groups 1, 2, ... of the first match; empty when nothing matches.
    static std::vector<std::string> Scanf(std::string_view inputStr, const Host::Regex& pattern);
    static std::string StringReplace(std::string_view source, std::string_view pattern, std::string_view rep);
    // "*.txt" -> "^.*\.txt$"; '?' is one character.
    static std::string WildCardToRegex(std::string_view rex);
    static std::string GetUrlIP(std::string_view url);
    static bool CheckStringChineseReg(std::string_view text);
    // True for texts holding a character beyond the basic plane (an emoji).
    static bool IsStringIllegal(std::string_view str);
    // 'A'-'Z' lowered in place; returns `text`.
    static std::string& ToLowerInvariantUnsafe(std::string& text);
    // The rest of `filePath` below `folder`. A path that does not start with the folder, or whose
    // rest climbs out of it ("..") or is absolute, throws std::invalid_argument.
    static std::string GetRelativePath(std::string_view filePath, std::string_view folder,
                                       std::string_view separator = "/");
    // Three little-endian floats; bad Base64 logs and gives zero, more than 12 bytes throws
    // ArgumentOutOfRangeException.
    static Host::Vector3 DecodeVec3Base64(std::string_view arg);

    // --- Debug texts ----------------------------------------------------------------------
    // "[a, b]" of a sequence; "[k:v, k:v]" of a map.
    template <typename Range>
    requires(!Detail::IsMap<Range>) static std::string
        ToDebuggingStr(const Range& list, std::string_view separator = ", ");
    template <typename Map>
    requires Detail::IsMap<Map>
    static std::string ToDebuggingStr(const Map& map);
    static std::string GetIndentByLeven(int indentLevel = 0, std::string_view indentBase = "    ");
    template <typename Range>
    static std::string LogCollectionString(const Range& obList, int indentLevel = 0);
    template <typename Map>
    static std::string LogDictionaryString(
        const Map& map, int indentLevel = 0,
        const std::function<std::string(const typename Map::mapped_type&)>& valueStringFun = nullptr);

    // --- Collections ----------------------------------------------------------------------
    template <typename T, typename Action>
    static void ArrayForEach(const std::vector<T>& array, Action&& action) {
        for (const T& item : array) action(item);
    }
    template <typename Map, typename K, typename U>
    static bool DictionaryListAdd(Map& map, const K& key, U&& value) {
        auto [it, created] = map.try_emplace(key);
        it->second.push_back(std::forward<U>(value));
        return created;
    }
    template <typename Map, typename K, typename U>
    static bool DictionarySet(Map& map, const K& key, U&& value) {
        return map.insert_or_assign(key, std::forward<U>(value)).second;
    }
    template <typename Map, typename K>
    static typename Map::mapped_type TryGetDictionaryValue(const Map& map, const K& key,
                                                           typename Map::mapped_type defaultValue = {},
                                                           std::string_view warningStr = {}) {
        if (const auto it = map.find(key); it != map.end()) return it->second;
        if (!warningStr.empty())
            if (const D* d = D::I()) DExtensions::Warning(*d, warningStr, "TryGetDictionaryValue");
        return defaultValue;
    }
    template <typename Map>
    static void MergeTo(const Map& source, Map& to) {
        for (const auto& [key, value] : source) to.try_emplace(key, value);
    }
    template <typename Range, typename ValueFunc>
    static auto GroupList(const Range& list, ValueFunc&& valueFunc,
                          const std::function<bool(const typename Range::value_type&)>& canAdd = nullptr);
    // Stable: an element moves left only past elements that compare greater.
    template <typename T, typename Comparison>
    static void InsertionSort(std::vector<T>& list, Comparison&& comparison);
    // Index of the first smallest element; -1 for an empty list.
    template <typename T, typename Comparison>
    static int MinInList(const std::vector<T>* list, Comparison&& comp);
    template <typename T>
    static void Shuffle(std::vector<T>& list);
    template <typename T>
    static void Swap(T& a, T& b) {
        std::swap(a, b);
    }
    template <typename T>
    static std::vector<T>& Swap(std::vector<T>& list, int i, int j) {
        std::swap(list.at(static_cast<std::size_t>(i)), list.at(static_cast<std::size_t>(j)));
        return list;
    }
    template <typename T>
    static std::optional<std::vector<Host::Any>> ToObjectArray(const std::vector<T>* list) {
        if (!list) return std::nullopt;
        return std::vector<Host::Any>(list->begin(), list->end());
    }
    // `name`, or the short name of T when it is empty.
    template <typename T>
    static std::string NameOrType(std::string_view name) {
        if (!name.empty()) return std::string(name);
        return Host::ShortTypeNameOf<T>();
    }
    // True for the exact (case-sensitive) name of a registered enumerator of T.
    template <typename T>
    static bool EnumTryParse(std::string_view valueToParse, T& value);

    // --- Streams and files ----------------------------------------------------------------
    // Copies the rest of `source` through one buffer; checks the streams first (see Stream.h).
    static void CopyTo(Stream& source, Stream* destination, int bufferSize = 81920);
    static std::unique_ptr<Stream> String2Stream(std::string_view content);
    // UTF-8 with a byte-order mark, written crash-safely; a failure throws std::runtime_error.
    static void Write(const std::string& path, std::string_view content);
    // The whole file as UTF-8 text (UTF-16 files by their byte-order mark); a missing file throws.
    static std::string ReadText(const std::string& path);
    static std::vector<std::string> GetSubDirectoryNames(const std::string& path);
    // Same file names and byte lengths throughout both trees; contents are not read.
    static bool CompareFileDirectory(const std::string& pathA, const std::string& pathB);

    // --- XML and JSON ---------------------------------------------------------------------
    static std::string ParseXmlNodeAttribute(const pugi::xml_node& node, std::string_view attName,
                                             std::string_view defaultValue);
    template <typename T, typename Parse>
    static T ParseXmlNodeAttribute(const pugi::xml_node& node, std::string_view attName, T defaultValue,
                                   Parse&& parseFun) {
        const pugi::xml_attribute att = node.attribute(std::string(attName).c_str());
        return att ? parseFun(std::string(att.value())) : defaultValue;
    }
    // Appends one element `eName` to `xw` with the name-value pairs of `_params` as attributes.
    static void WriteElementAttribute(pugi::xml_node& xw, std::string_view eName,
                                      const std::vector<std::string>& _params);
    // T read from JSON, or T's default for an empty text or a failure (logged).
    template <typename T>
    static T SafeDeserialize(std::string_view content);

    // --- Scene hierarchy, layers, cameras and pointer events (main thread) ---------------------
    // The direct lookup of `name` (a child name or a child path) under `root`, else the same in
    // each child in order, depth first.
    static Host::Transform* FindTransformInChild(Host::Transform* root, std::string_view name);
    static Host::GameObject* FindObjInChild(Host::GameObject* root, std::string_view name);
    // The node at `path`; a path that only resolves part by part is found but warned about (the
    // caller should pass the full path). Without `fuzzy` each part must be a direct child.
    static Host::Transform* FindChildByPath(Host::Transform* root, std::string_view path, bool fuzzy = true);
    // "Canvas/Panel/Button"; below an ancestor `top` the text starts with "/" ("/Panel/Button").
    static std::string GetHierarchyPath(const Host::Transform* target, const Host::Transform* top = nullptr);
    static void TraverseChildren(Host::GameObject* root, const std::function<void(Host::GameObject*)>& handle);
    template <typename T>
    static T* CheckAddComponent(Host::GameObject* go) {
        return go->GetOrAddComponent<T>();
    }
    // `root`'s own T, else the T of the descendant named `childName` (warned about when missing
    // and `doCheck`).
    template <typename T>
    static T* FindComponentInObjChild(Host::GameObject* root, std::string_view childName, bool doCheck = true) {
        if (T* own = root->GetComponent<T>()) return own;
        if (Host::GameObject* child = FindObjInChild(root, childName)) return child->GetComponent<T>();
        if (doCheck) WarnMissingChild(root, childName, NameOrType<T>({}));
        return nullptr;
    }
    static bool IsDestroyed(const Host::Component* obj);

    // Every descendant, active or not.
    static void TraverseSetLayer(Host::GameObject* obj, int layer);
    // With `recursive`, only descendants active in the scene change; inactive branches keep theirs.
    static void SetLayer(Host::GameObject* obj, std::string_view layer, bool recursive = true);
    // Descendants of `trans` (not itself) whose shared material is `org` get `newMat` as their own.
    static void ReplaceMaterial(Host::Transform* trans, const std::shared_ptr<Host::Material>& org,
                                const std::shared_ptr<Host::Material>& newMat);
    static void ReplaceMaterial(Host::Transform* trans, const std::shared_ptr<Host::Material>& newMat);
    // Deferred: the children go at the end of the frame.
    static void DestroyAllChild(Host::Transform* trans);
    static void DestroyAllMonoBehaviours(Host::GameObject* go);
    static void ResetTransform(Host::Transform* t);
    static bool TryPlayGameObjectAni(Host::GameObject* ob, std::string_view aniName);

    // Hands `args` to the topmost UI element under the pointer other than the one that received
    // it and other than one named `skippedObjName` (or to its nearest ancestor handling H).
    template <typename H>
    static void PassUIEvent(Host::PointerEventData& args,
                            const std::function<void(H&, Host::PointerEventData&)>& eventFunction,
                            std::string_view skippedObjName = {}) {
        if (Host::GameObject* hit = NextRaycastHit(args, skippedObjName))
            Host::ExecuteEvents::ExecuteHierarchy<H>(hit, args, eventFunction);
    }
    static bool IsInView(Host::Vector3 worldPos, const Host::Camera* c);
    // World units per pixel of an orthographic camera, the offset turned round.
    static Host::Vector2 ConvertPixelOffsetToWorldOffset(Host::Vector2 pixelVec, const Host::Camera* cam);
    static Host::Vector3 ScreenPointToWorldXZPlane(const Host::Camera* camera, Host::Vector3 screenPos, float y = 0.0f);
    static Host::Vector2 WorldToCanvasPoint(const Host::Canvas* canvas, Host::Vector3 worldPos, const Host::Camera* camera);
    static void RectTransformSetWorldPositionWithScale(Host::RectTransform* trans, const Host::Camera* cm,
                                                       Host::Vector2 scaler, Host::Vector3 pos, float scale);
    // Display lines of `value` that fit `text`'s width, measured with its font; one open tag is
    // closed at a line's end and reopened at the next one's start.
    // (A template so this header need not name the UI text class, whose name the host's text
    // helpers' namespace shares.)
    template <typename UiText>
    static std::vector<std::string> SplitBattleLogText(const UiText* text, std::string_view value) {
        const auto font = text->font();
        const int size = text->fontSize();
        const auto style = text->fontStyle();
        font->RequestCharactersInTexture(value, size, style);
        const int width = static_cast<int>(text->rectTransform()->rect().width);
        return SplitRichTextLines(value, width, [&](std::uint32_t ch) { return font->Advance(ch, size, style); });
    }

    // Shared by every PassUIEvent call.
    static std::vector<Host::RaycastResult>& recastAllResult();

private:
    // `typeName` as the warning shows it: the short name.
    static void WarnMissingChild(const Host::GameObject* root, std::string_view childName, std::string_view typeName);
    static std::vector<std::string> SplitRichTextLines(std::string_view value, int width,
                                                       const std::function<int(std::uint32_t)>& advance);
    static Host::GameObject* NextRaycastHit(const Host::PointerEventData& args, std::string_view skippedObjName);
    static void LogDeserializeFailure(std::string_view content, std::string_view message);
    // `val` in the largest of `units` it reaches (the current language's, chosen by FormatNumber).
    static std::string ParseIntUnit(const std::vector<IntUnitMapingInfo>& units, std::int64_t val, int precision,
                                    bool roundUp);
    template <typename T>
    static void AppendText(std::string& out, const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            out += std::string_view(value);
        else
            Host::FormatDetail::Write<T>(out, &value, {}, Host::Culture::Invariant());
    }
    static std::int64_t m_SeqNum;
};

// --- Template definitions -----------------------------------------------------------------

template <typename Map>
std::string Common::ConcatStringStringMap(const Map& desc, char sep, char kvSep) {
    std::string out;
    bool first = true;
    for (const auto& [key, value] : desc) {
        if (!first) out += sep;
        first = false;
        AppendText(out, key);
        out += kvSep;
        AppendText(out, value);
    }
    return out;
}

template <typename Range>
requires(!Detail::IsMap<Range>) std::string Common::ToDebuggingStr(const Range& list, std::string_view separator) {
    std::string out = "[";
    bool first = true;
    for (const auto& item : list) {
        if (!first) out += separator;
        first = false;
        AppendText(out, item);
    }
    out += ']';
    return out;
}

template <typename Map>
requires Detail::IsMap<Map> std::string Common::ToDebuggingStr(const Map& map) {
    std::string out = "[";
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ", ";
        first = false;
        AppendText(out, key);
        out += ':';
        AppendText(out, value);
    }
    out += ']';
    return out;
}

template <typename Range>
std::string Common::LogCollectionString(const Range& obList, int indentLevel) {
    const std::string indent = GetIndentByLeven(indentLevel);
    std::string out;
    for (const auto& item : obList) {
        out += indent;
        AppendText(out, item);
        out += ",\n";
    }
    return out;
}

template <typename Map>
std::string Common::LogDictionaryString(
    const Map& map, int indentLevel,
    const std::function<std::string(const typename Map::mapped_type&)>& valueStringFun) {
    const std::string indent = GetIndentByLeven(indentLevel);
    std::string out;
    for (const auto& [key, value] : map) {
        out += indent;
        AppendText(out, key);
        out += " = ";
        if (valueStringFun)
            out += valueStringFun(value);
        else
            AppendText(out, value);
        out += ",\n";
    }
    return out;
}

template <typename Range, typename ValueFunc>
auto Common::GroupList(const Range& list, ValueFunc&& valueFunc,
                       const std::function<bool(const typename Range::value_type&)>& canAdd) {
    using K = typename Range::value_type;
    using T = std::decay_t<std::invoke_result_t<ValueFunc&, const K&>>;
    std::unordered_map<T, std::vector<K>> groups;
    for (const K& item : list)
        if (!canAdd || canAdd(item)) groups[valueFunc(item)].push_back(item);
    return groups;
}

template <typename T, typename Comparison>
void Common::InsertionSort(std::vector<T>& list, Comparison&& comparison) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        T item = std::move(list[i]);
        std::size_t j = i;
        while (j > 0 && comparison(list[j - 1], item) > 0) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(item);
    }
}

template <typename T, typename Comparison>
int Common::MinInList(const std::vector<T>* list, Comparison&& comp) {
    if (!list || list->empty()) return -1;
    std::size_t best = 0;
    for (std::size_t i = 1; i < list->size(); ++i)
        if (comp((*list)[best], (*list)[i]) > 0) best = i;
    return static_cast<int>(best);
}

template <typename T>
void Common::Shuffle(std::vector<T>& list) {
    std::mt19937 random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<std::int32_t> draw(0, INT32_MAX);
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
        std::swap(list[i], list[i + static_cast<std::size_t>(draw(random)) % (count - i)]);
}

template <typename T>
bool Common::EnumTryParse(std::string_view valueToParse, T& value) {
    static_assert(std::is_enum_v<T>);
    value = T{};
    std::optional<std::int64_t> parsed;
    if (const Host::EnumNameTable* names = Host::EnumNamesOf<T>()) {
        parsed = names->Parse(valueToParse);
    } else {
        Host::EnumNames::ExpectNames(typeid(T));
        const Host::EnumInfo* info = Host::TypeRegistry::EnumOf(typeid(T));
        if (!info) return false;
        parsed = info->Parse(valueToParse);
    }
    if (!parsed) return false;
    value = static_cast<T>(*parsed);
    return true;
}

template <typename T>
T Common::SafeDeserialize(std::string_view content) {
    if (content.empty()) return T{};
    try {
        return nlohmann::json::parse(content).get<T>();
    } catch (const std::exception& e) {
        LogDeserializeFailure(content, e.what());
        return T{};
    }
}

}  // namespace Qor
