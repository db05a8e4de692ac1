// Qor::TimeFormatCachePool: the two-segment countdown texts by displayed value, so that a timer
// label redrawn every frame formats once. An entry unused for LiveTime seconds goes at a later
// frame's first lookup that reaches its list; a language change empties the cache. A text given out
// stays valid until its entry goes: copy it to keep it. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "host/base/EnumNames.h"

namespace Qor {

class TimeFormatCachePool {
public:
    // The segments a text shows.
    enum class TimeSpanComparer : std::int32_t { None = 0, Day = 4, Hour = 8, Minute = 16, Second = 32, All = 60 };
    static constexpr float LiveTime = 3.0f;

    struct TimeFormat {
        TimeFormat(std::int64_t seconds, int segmentCount, bool showHtml, float size);
        // The text, and the entry counts as used now.
        const std::string& Access();
        bool Expired() const;
        bool IsMatch(std::int64_t seconds, TimeSpanComparer mask, bool showHtml, float size) const;
        static TimeSpanComparer GetTimeSpanComparer(std::int64_t seconds, int segmentCount);

        std::int64_t timeSpan;  // whole seconds
        std::string format;
        TimeSpanComparer comparer;
        bool showHtml;
        float size;
        float accessTime;  // the game clock at the last use
    };

    // The cached text of the duration, or null.
    static const std::string* TryGet(std::int64_t seconds, int segmentCount, bool showHtml, float size);
    // The cached text, made now when there is none.
    static const std::string& Add(std::int64_t seconds, int segmentCount, bool showHtml, float size);
    static void Clear();
    // Entries held (tests and diagnostics).
    static std::size_t Count();
};
HOST_ENUM_NAMES(TimeFormatCachePool::TimeSpanComparer, None, Day, Hour, Minute, Second, All);

}  // namespace Qor
