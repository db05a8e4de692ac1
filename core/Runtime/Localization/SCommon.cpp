/*
 * Turns durations into localized texts and adds small helpers for names, vectors, cloning and
 * rendering. The segment texts run through Segments and ForEachSegment, which pick the leading
 * non-zero components; the fixed layouts narrow the count to 32 bits and place the components
 * themselves. FormatTimeString alone answers from TimeFormatCachePool, while the other texts are
 * built on each call with the unit words LocalizationMgr gives at that moment. The name counter,
 * the property block and the attribute registry are shared by the whole process without locking.
 */
#include "core/Runtime/Localization/SCommon.h"

#include <cmath>
#include <stdexcept>

#include "core/Runtime/Common/CommonNumber.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/Localization/TimeFormatCachePool.h"
#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Renderer.h"
#include "host/scene/Instantiate.h"

namespace Qor {

namespace {

using Localization::LocalizationMgr;

std::int64_t g_uniqueIndex = 1000;

// Indexed by the segment numbers ForEachSegment passes, 0 for days to 3 for seconds; kUnitKeys
// below keeps the same order.
constexpr const char* kSegmentKeys[] = {"LC_MENU_time_day", "LC_MENU_time_hour", "LC_MENU_time_minute",
                                        "LC_MENU_time_second"};
constexpr const char* kUnitKeys[] = {"LC_MENU_unit_time_day", "LC_MENU_unit_time_hour", "LC_MENU_unit_time_minute",
                                     "LC_MENU_unit_time_second"};

std::string Unit(int segment) { return LocalizationMgr::Get(kUnitKeys[segment]); }

std::int64_t Truncated(float time) {
    // Converting NaN or an infinity to an integer is undefined, so both count as 0. The range
    // check precedes the cast for the same reason. Fractions drop toward zero: 3.9 gives 3 and
    // -3.9 gives -3.
    if (!std::isfinite(time)) return 0;
    const double t = std::trunc(static_cast<double>(time));
    if (std::fabs(t) > static_cast<double>(SCommon::MaxSeconds)) throw std::out_of_range("The duration is out of range.");
    return static_cast<std::int64_t>(t);
}

std::int64_t Checked(std::int64_t seconds) {
    if (seconds > SCommon::MaxSeconds || seconds < -SCommon::MaxSeconds)
        throw std::out_of_range("The duration is out of range.");
    return seconds;
}

// `padded` "{0:D2}" else "{0:D1}"; with markup the unit text is wrapped in "<size= N>".
std::string Segments(std::int64_t seconds, int count, bool showHtml, std::string_view size, bool padded,
                     bool fallback, const char* hourKey) {
    std::string out;
    SCommon::ForEachSegment(seconds, count, fallback, [&](int segment, std::int64_t value) {
        // Only the hour word varies between callers; the other segments use the common keys.
        const std::string unit = LocalizationMgr::Get(segment == 1 ? hourKey : kSegmentKeys[segment]);
        const char* number = padded ? "{0:D2}" : "{0:D1}";
        // D2 is a minimum width: 5 becomes "05", while 123 days stay "123". For 93784 seconds and
        // two segments the text is "01", the day word, "02", the hour word.
        out += Host::Format(number, value);
        out += showHtml ? "<size= " + std::string(size) + ">" + unit + "</size>" : unit;
    });
    return out;
}

std::string SizeText(float size) { return Host::Format("{0}", size); }

}  // namespace

SCommon::Components SCommon::ComponentsOf(std::int64_t seconds) {
    // 93784 splits into 1 day, 2 hours, 3 minutes and 4 seconds. Division truncates toward zero,
    // so -90 gives -1 minute and -30 seconds.
    return {seconds / 86400, static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

void SCommon::ForEachSegment(std::int64_t seconds, int segmentCount, bool secondFallback,
                             const std::function<void(int, std::int64_t)>& each) {
    const Components c = ComponentsOf(seconds);
    // Counts the segments still free. A zero component is skipped without using one up, so 86405
    // with two segments shows 1 day and 5 seconds.
    int n = segmentCount;
    if (n >= 1 && c.days >= 1) {
        each(0, c.days);
        --n;
    }
    if (n > 0 && c.hours > 0) {
        each(1, c.hours);
        --n;
    }
    if (n > 0 && c.minutes > 0) {
        each(2, c.minutes);
        --n;
    }
    // An untouched n means nothing was shown yet; the fallback then reports the seconds even at 0,
    // so a zero duration still yields a text.
    if ((secondFallback && n == segmentCount) || (n > 0 && c.seconds > 0)) each(3, c.seconds);
}

std::string SCommon::FormatTimeStringWithFragmentCount(float time, int showFragmentCount, bool showHtml, float size) {
    return FormatTimeStringWithFragmentCount(Truncated(time), showFragmentCount, showHtml, size);
}

std::string SCommon::FormatTimeStringWithFragmentCount(std::int64_t seconds, int showFragmentCount, bool showHtml,
                                                       float size) {
    return Segments(seconds, showFragmentCount, showHtml, showHtml ? SizeText(size) : std::string(), true, true,
                    kSegmentKeys[1]);
}

const std::string& SCommon::FormatTimeString(float time, bool showHtml, float size) {
    // Truncating first lets all moments within one second share a cache entry: 12.2 and 12.9 both
    // look up 12.
    return FormatTimeString(Truncated(time), showHtml, size);
}

const std::string& SCommon::FormatTimeString(std::int64_t seconds, bool showHtml, float size) {
    // Checked ahead of the lookup, so an out-of-range duration never reaches the cache.
    Checked(seconds);
    if (const std::string* hit = TimeFormatCachePool::TryGet(seconds, 2, showHtml, size)) return *hit;
    return TimeFormatCachePool::Add(seconds, 2, showHtml, size);
}

std::string SCommon::FormatTimeD1String(float time, bool showHtml, float size) {
    return Segments(Truncated(time), 2, showHtml, showHtml ? SizeText(size) : std::string(), false, true,
                    kSegmentKeys[1]);
}

std::string SCommon::FormatTimeStringForProgress(float time, bool showHtml) {
    return Segments(Truncated(time), 2, showHtml, "24", true, false, "LC_MENU_time_hour_1");
}

std::int64_t SCommon::GetTimeSpanDays(float time) { return ComponentsOf(Truncated(time)).days; }

// The days are not looked at: 0 and 172800 are both true, 86401 is false. The count is narrowed to
// 32 bits first, so the answer holds up to 2147483647 seconds, about 68 years.
bool SCommon::SecondsIsOverDay(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    return c.hours == 0 && c.minutes == 0 && c.seconds == 0;
}

// Whole days are dropped, not carried into the hours: 90000 seconds, a day and an hour, reads
// "01:00:00".
std::string SCommon::Seconds2HMS(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    return Host::Format("{0:00}:{1:00}:{2:00}", c.hours, c.minutes, c.seconds);
}

// Hours are dropped likewise: 3661 seconds reads "01:01".
std::string SCommon::Seconds2MS(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    return Host::Format("{0:00}:{1:00}", c.minutes, c.seconds);
}

std::string SCommon::Seconds2DH(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    // From one day on the text is days and hours, below that hours and minutes. Zero parts are
    // still written, and seconds never are.
    if (c.days >= 1) return Host::Format("{0}{1} {2}{3}", c.days, Unit(0), c.hours, Unit(1));
    return Host::Format("{0}{1} {2}{3}", c.hours, Unit(1), c.minutes, Unit(2));
}

std::string SCommon::SecondsToDHMS(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    // The day part brings its own trailing blank, so its absence leaves no gap at the front.
    const std::string day = c.days >= 1 ? Host::Format("{0}{1} ", c.days, Unit(0)) : std::string();
    return Host::Format("{0}{1}{2} {3}{4} {5}{6}", day, c.hours, Unit(1), c.minutes, Unit(2), c.seconds, Unit(3));
}

std::string SCommon::Seconds2DHMNoSpace(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    // Extends Seconds2DHM by the seconds when there are any; with no non-zero component the result
    // is "".
    std::string out = Seconds2DHM(seconds);
    if (c.seconds > 0) out += std::to_string(c.seconds) + Unit(3);
    return out;
}

// Zero parts are left out and seconds ignored, so anything under a minute gives "".
std::string SCommon::Seconds2DHM(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    std::string out;
    if (c.days > 0) out += std::to_string(c.days) + Unit(0);
    if (c.hours > 0) out += std::to_string(c.hours) + Unit(1);
    if (c.minutes > 0) out += std::to_string(c.minutes) + Unit(2);
    return out;
}

std::string SCommon::SecondsToDHMSWithColon(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    std::string out = c.days > 0 ? std::to_string(c.days) + Unit(0) : std::string();
    return out + Host::Format("{0:D2}:{1:D2}:{2:D2}", c.hours, c.minutes, c.seconds);
}

std::string SCommon::Seconds2HForActv(std::int64_t seconds) {
    const std::int64_t totalMinutes = static_cast<std::int32_t>(seconds) / 60;
    // Up to 100000 minutes the text counts minutes; 100001 switches to whole hours, 100001 / 60 =
    // 1666.
    if (totalMinutes > 100000) return Common::FormatNumberThousands(totalMinutes / 60) + Unit(1);
    return Common::FormatNumberThousands(totalMinutes) + Unit(2);
}

// Dividing before the callee narrows to 32 bits matters: 3000000000 milliseconds would not fit,
// 3000000 seconds do.
std::string SCommon::Milliseconds2HForActv(std::int64_t milliseconds) { return Seconds2HForActv(milliseconds / 1000); }

std::string SCommon::FormatTimeStringHMFromTimestamp(std::int64_t timestampMs, bool isUtc) {
    Host::DateTime moment = Host::DateTime::FromUnixTimeMilliseconds(timestampMs);
    if (!isUtc) moment = moment.ToLocalTime();
    return Host::Format("{0:00}:{1:00}", moment.Hour(), moment.Minute());
}

std::string SCommon::FormatApproximateLastTime(std::int64_t seconds) {
    const Components c = ComponentsOf(static_cast<std::int32_t>(seconds));
    // Tested from the largest component down, so the first match decides: 30 days or more share
    // one fixed text, and less than a minute is given as 1 minute.
    if (c.days > 29) return LocalizationMgr::Get("LC_SOCIAL_friend_outline_4");
    if (c.days >= 1) return LocalizationMgr::Format("LC_SOCIAL_friend_outline_3", c.days);
    if (c.hours >= 1) return LocalizationMgr::Format("LC_SOCIAL_friend_outline_2", c.hours);
    return LocalizationMgr::Format("LC_SOCIAL_friend_outline_1", c.minutes == 0 ? 1 : c.minutes);
}

// Steps the shared counter before reading it, while GetUniqueID steps it afterwards: from the
// initial 1000 a first name ends in 1001, whereas a first ID would be 1000.
std::string SCommon::GetUniqueName(std::string_view prefix) { return std::string(prefix) + std::to_string(++g_uniqueIndex); }

std::int64_t SCommon::GetUniqueID() { return g_uniqueIndex++; }

bool SCommon::ApproximatelyVec3(const Host::Vector3& a, const Host::Vector3& b, float epsilon) {
    // Compares axis by axis, not by distance, and strictly: with an epsilon of 0 even equal
    // vectors do not match.
    return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon && std::fabs(a.z - b.z) < epsilon;
}

bool SCommon::ApproximatelyVec2(const Host::Vector2& a, const Host::Vector2& b, float epsilon) {
    return std::fabs(a.x - b.x) < epsilon && std::fabs(a.y - b.y) < epsilon;
}

// Rounds the half and doubles it: 3 gives 1.5, then 2, then 4; 2.9 gives 1.45, then 1, then 2.
int SCommon::RoundToEven(float input) { return 2 * static_cast<int>(std::round(input / 2.0f)); }

Host::GameObject* SCommon::CloneGameObject(Host::GameObject* obj, bool /*show*/) {
    // Must come before transform() is dereferenced on the next line.
    if (!Host::IsAlive(obj)) return nullptr;
    const Host::Transform& transform = *obj->transform();
    Host::GameObject* copy = Host::Instantiate(obj, {.parent = transform.parent(),
                                                     .worldPositionStays = true,
                                                     .position = transform.position(),
                                                     .rotation = transform.rotation()});
    // Makes the copy of an inactive template active.
    if (copy) copy->SetActive(true);
    return copy;
}

bool SCommon::IsOutScreen(const Host::Camera& camera, const Host::Vector3& worldPos) {
    const Host::Vector3 p = camera.WorldToViewportPoint(worldPos);
    // The borders 0 and 1 count as on screen, and the depth p.z plays no part.
    return p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1;
}

bool SCommon::IsOutScreenEx(const Host::Camera& camera, const Host::Vector3& worldPos) {
    const Host::Vector3 p = camera.WorldToViewportPoint(worldPos);
    // With a margin of a tenth on each side, a point at x = 1.05 is out for IsOutScreen but not
    // here.
    return p.x < -0.1f || p.x > 1.1f || p.y < -0.1f || p.y > 1.1f;
}

void SCommon::SetColor(Host::Renderer& renderer, std::string_view name, Host::Color color) {
    static Host::MaterialPropertyBlock m_PropertyBlock;
    // Loads the renderer's present overrides before changing one, so writing the block back keeps
    // the others. The static block is only a reused buffer, refilled on each call.
    renderer.GetPropertyBlock(m_PropertyBlock);
    m_PropertyBlock.SetColor(name, color);
    renderer.SetPropertyBlock(m_PropertyBlock);
}

std::unordered_map<std::type_index, std::vector<std::type_index>>& SCommon::AttributedTypes() {
    // Built on first use, so registrations from static initializers in other source files find it
    // ready whatever order those run in.
    static std::unordered_map<std::type_index, std::vector<std::type_index>> types;
    return types;
}

}  // namespace Qor
