/*
 * Serves formatted duration texts from lists grouped by which time units a text shows. TryGet and
 * Add both derive that mask from the duration and segment count and scan only its list with
 * IsMatch; TryGet also drops stale entries on a frame's first lookup, and Add formats a new entry
 * when none matches. Both reach the cache through State, which also installs the language hook,
 * while Clear and Count take a null state as an empty cache.
 */
#include "core/Runtime/Localization/TimeFormatCachePool.h"

#include <map>
#include <memory>
#include <vector>

#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/Localization/SCommon.h"
#include "host/base/Mathf.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"

namespace Qor {

namespace {

using Comparer = TimeFormatCachePool::TimeSpanComparer;
using Entries = std::vector<std::unique_ptr<TimeFormatCachePool::TimeFormat>>;

// One host's cache; entries are held by pointer so a text given out survives other entries going.
struct CacheState {
    explicit CacheState(Host::EngineContext&) {}
    int m_LastCleanFrameIndex = -1;
    std::map<Comparer, Entries> m_TimeFormats;
};
Host::EngineLocal<CacheState> g_state;

CacheState* State() {
    // The static's initialiser runs once per process, so the hook is added once however many
    // engine states exist, and before a lookup can fill a cache.
    static const bool hooked = [] {
        Localization::LocalizationMgr::AddLanguageChangedHook(&TimeFormatCachePool::Clear);
        return true;
    }();
    (void)hooked;
    return g_state.Get();
}

}  // namespace

TimeFormatCachePool::TimeFormat::TimeFormat(std::int64_t seconds, int segmentCount, bool html, float markupSize)
    : timeSpan(seconds),
      format(SCommon::FormatTimeStringWithFragmentCount(seconds, segmentCount, html, markupSize)),
      comparer(GetTimeSpanComparer(seconds, segmentCount)),
      showHtml(html),
      size(markupSize),
      accessTime(Host::Time::time()) {}

const std::string& TimeFormatCachePool::TimeFormat::Access() {
    accessTime = Host::Time::time();
    return format;
}

// The bound itself still counts as live: a text last used at 10.0 is kept at 13.0 and expired at
// 13.5.
bool TimeFormatCachePool::TimeFormat::Expired() const { return Host::Time::time() - accessTime > LiveTime; }

// Compares only the units the mask shows. With Day and Hour, 4 | 8 = 12, two durations with equal
// days and hours match even when their minutes differ.
bool TimeFormatCachePool::TimeFormat::IsMatch(std::int64_t seconds, Comparer mask, bool html, float markupSize) const {
    if (mask != comparer || html != showHtml || !Host::Mathf::Approximately(markupSize, size)) return false;
    const SCommon::Components a = SCommon::ComponentsOf(seconds), b = SCommon::ComponentsOf(timeSpan);
    const auto bits = static_cast<std::int32_t>(mask);
    return (!(bits & static_cast<std::int32_t>(Comparer::Day)) || a.days == b.days) &&
           (!(bits & static_cast<std::int32_t>(Comparer::Hour)) || a.hours == b.hours) &&
           (!(bits & static_cast<std::int32_t>(Comparer::Minute)) || a.minutes == b.minutes) &&
           (!(bits & static_cast<std::int32_t>(Comparer::Second)) || a.seconds == b.seconds);
}

Comparer TimeFormatCachePool::TimeFormat::GetTimeSpanComparer(std::int64_t seconds, int segmentCount) {
    std::int32_t mask = 0;
    // The segment index selects from the four-entry table, so it must be 0 to 3; segments 1 and 2
    // give 8 | 16 = 24.
    SCommon::ForEachSegment(seconds, segmentCount, true, [&mask](int segment, std::int64_t) {
        static constexpr Comparer bits[] = {Comparer::Day, Comparer::Hour, Comparer::Minute, Comparer::Second};
        mask |= static_cast<std::int32_t>(bits[segment]);
    });
    return static_cast<Comparer>(mask);
}

const std::string* TimeFormatCachePool::TryGet(std::int64_t seconds, int segmentCount, bool showHtml, float size) {
    CacheState* state = State();
    if (!state) return nullptr;
    const int frame = Host::Time::FrameCount();
    const bool first = frame != state->m_LastCleanFrameIndex;
    state->m_LastCleanFrameIndex = frame;
    const Comparer mask = TimeFormat::GetTimeSpanComparer(seconds, segmentCount);
    const auto list = state->m_TimeFormats.find(mask);
    if (list == state->m_TimeFormats.end()) return nullptr;
    const std::string* text = nullptr;
    Entries& entries = list->second;
    // The index moves only when nothing is erased, since an erase shifts the next entry into place
    // i.
    for (std::size_t i = 0; i < entries.size();) {
        TimeFormat& entry = *entries[i];
        if (entry.IsMatch(seconds, mask, showHtml, size)) {
            // Refreshed before any expiry test, so a stale entry that is asked for again survives.
            // The pointer outlives later erases in this loop because they move only the owning
            // pointers, not the entries. A frame's first lookup goes on to sweep the rest of the
            // list.
            text = &entry.Access();
            if (!first) break;
        } else if (first && entry.Expired()) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // An empty text is reported as a miss, though its entry stays and Add would still find it.
    return text && !text->empty() ? text : nullptr;
}

const std::string& TimeFormatCachePool::Add(std::int64_t seconds, int segmentCount, bool showHtml, float size) {
    CacheState* state = State();
    if (!state) {
        // Without a state there is nowhere to keep an entry, so the reference is good only until
        // the next such call on the same thread.
        static thread_local std::string uncached;
        uncached = SCommon::FormatTimeStringWithFragmentCount(seconds, segmentCount, showHtml, size);
        return uncached;
    }
    const Comparer mask = TimeFormat::GetTimeSpanComparer(seconds, segmentCount);
    Entries& entries = state->m_TimeFormats[mask];
    // Looks again even if the caller has just missed in TryGet, so that equal texts do not pile up
    // as duplicates.
    for (const auto& entry : entries)
        if (entry->IsMatch(seconds, mask, showHtml, size)) return entry->Access();
    entries.push_back(std::make_unique<TimeFormat>(seconds, segmentCount, showHtml, size));
    return entries.back()->format;
}

void TimeFormatCachePool::Clear() {
    if (CacheState* state = g_state.Peek()) state->m_TimeFormats.clear();
}

std::size_t TimeFormatCachePool::Count() {
    const CacheState* state = g_state.Peek();
    if (!state) return 0;
    std::size_t n = 0;
    for (const auto& [mask, entries] : state->m_TimeFormats) n += entries.size();
    return n;
}

}  // namespace Qor
