// Qor::SCommon: short localized duration texts (numbers with the current language's unit words, in
// several house styles; the two-segment countdown cached per displayed value) and a few small
// helpers. Durations are whole seconds; their components days, hours (0-23), minutes and seconds
// are truncated toward zero (all zero or negative for a negative duration). Main thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/base/Color.h"
#include "host/base/Vector2.h"
#include "host/base/Vector3.h"

namespace Host {
class Camera;
class GameObject;
class Renderer;
}  // namespace Host

namespace Qor {

class SCommon {
public:
    static constexpr float FLOAT_EPSILON = 1e-5f;
    // The largest duration in seconds (64-bit counts of 100 ns).
    static constexpr std::int64_t MaxSeconds = 922337203685;

    struct Components {
        std::int64_t days;
        int hours, minutes, seconds;
    };
    static Components ComponentsOf(std::int64_t seconds);
    // The shown segments in order (0 days, 1 hours, 2 minutes, 3 seconds) with their values: each
    // non-zero component while segments remain; with `secondFallback` the seconds also when nothing
    // else was shown.
    static void ForEachSegment(std::int64_t seconds, int segmentCount, bool secondFallback,
                               const std::function<void(int segment, std::int64_t value)>& each);

    // --- Segment texts ---
    static std::string FormatTimeStringWithFragmentCount(float time, int showFragmentCount, bool showHtml, float size);
    static std::string FormatTimeStringWithFragmentCount(std::int64_t seconds, int showFragmentCount, bool showHtml,
                                                         float size);
    // Two segments, cached: the text stays valid until the cache drops it (copy it to keep it).
    // Throws std::out_of_range beyond MaxSeconds.
    static const std::string& FormatTimeString(float time, bool showHtml, float size);
    static const std::string& FormatTimeString(std::int64_t seconds, bool showHtml, float size);
    // Two segments without zero padding, made on every call.
    static std::string FormatTimeD1String(float time, bool showHtml, float size);
    // Two segments with "LC_MENU_time_hour_1" and markup size 24; "" for zero.
    static std::string FormatTimeStringForProgress(float time, bool showHtml);
    static std::int64_t GetTimeSpanDays(float time);
    // A whole number of days, zero included.
    static bool SecondsIsOverDay(std::int64_t seconds);

    // --- Other duration texts (seconds taken as a signed 32-bit count) ---
    static std::string Seconds2HMS(std::int64_t seconds);
    static std::string Seconds2MS(std::int64_t seconds);
    static std::string Seconds2DH(std::int64_t seconds);
    static std::string SecondsToDHMS(std::int64_t seconds);
    static std::string Seconds2DHMNoSpace(std::int64_t seconds);
    static std::string Seconds2DHM(std::int64_t seconds);
    static std::string SecondsToDHMSWithColon(std::int64_t seconds);
    static std::string Seconds2HForActv(std::int64_t seconds);
    static std::string Milliseconds2HForActv(std::int64_t milliseconds);
    static std::string FormatTimeStringHMFromTimestamp(std::int64_t timestampMs, bool isUtc);
    static std::string FormatApproximateLastTime(std::int64_t seconds);

    // --- Small helpers ---
    static std::string GetUniqueName(std::string_view prefix);
    static std::int64_t GetUniqueID();
    static bool ApproximatelyVec3(const Host::Vector3& a, const Host::Vector3& b, float epsilon = FLOAT_EPSILON);
    static bool ApproximatelyVec2(const Host::Vector2& a, const Host::Vector2& b, float epsilon = FLOAT_EPSILON);
    // The nearest even integer, an odd one going away from zero.
    static int RoundToEven(float input);
    // A copy of `obj` at its place under its parent, active; none for none.
    static Host::GameObject* CloneGameObject(Host::GameObject* obj, bool show = true);
    // The point's viewport position lies outside 0..1 (IsOutScreenEx: -0.1..1.1) in x or y.
    static bool IsOutScreen(const Host::Camera& camera, const Host::Vector3& worldPos);
    static bool IsOutScreenEx(const Host::Camera& camera, const Host::Vector3& worldPos);
    // Sets the colour property `name` in the renderer's material overrides.
    static void SetColor(Host::Renderer& renderer, std::string_view name, Host::Color color);

    // Types carry an attribute type by registering it (once, at start-up); GetAllAttributedTypes
    // gives them in registration order.
    template <typename Attribute>
    static void AddAttributedType(std::type_index type) {
        AttributedTypes()[std::type_index(typeid(Attribute))].push_back(type);
    }
    template <typename Attribute>
    static std::vector<std::type_index> GetAllAttributedTypes() {
        const auto it = AttributedTypes().find(std::type_index(typeid(Attribute)));
        return it == AttributedTypes().end() ? std::vector<std::type_index>() : it->second;
    }
    template <typename List>
    static std::string ListToString(const List& list) {
        std::ostringstream out;
        // Numbers keep the invariant form whatever locale the process runs in.
        out.imbue(std::locale::classic());
        out << '[';
        bool first = true;
        for (const auto& element : list) {
            if (!first) out << ", ";
            first = false;
            out << element;
        }
        out << ']';
        return out.str();
    }
    template <typename Map>
    static Map& TableMerge(Map& dest, const Map& src) {
        for (const auto& [key, value] : src) dest.insert_or_assign(key, value);
        return dest;
    }

private:
    static std::unordered_map<std::type_index, std::vector<std::type_index>>& AttributedTypes();
};

}  // namespace Qor
