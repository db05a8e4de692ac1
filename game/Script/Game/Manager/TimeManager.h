// Brask::TimeManager: the player's time records in the save file (first start, login, last exit,
// the offline time since then and a login counter that moves at most once per local calendar
// day) and the calendar helpers they need. All times are Unix seconds from the device clock. The
// one instance is made on first use (Singleton) and reads its records then. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "common/Runtime/Utils/Singleton.h"

namespace Brask {

class TimeManager : public Singleton<TimeManager> {
public:
    std::int64_t GetLocalTime() const;
    // The local calendar date of `time`, "yyyy/MM/dd".
    std::string TimesConverter(std::int64_t time) const;
    bool IsSameDay(std::int64_t time1, std::int64_t time2) const;
    bool IsToday(std::int64_t time) const;
    // Days between the local calendar dates of the two times, never negative.
    int GetDaysDifference(std::int64_t time1, std::int64_t time2) const;

    std::int64_t BornTime() const { return _bornTime; }
    void SetBornTime(std::int64_t value) { _bornTime = value; }
    std::int64_t ExitTime() const { return _exitTime; }
    void SetExitTime(std::int64_t value) { _exitTime = value; }
    std::int64_t OutLineTime() const { return _outLineTime; }
    void SetOutLineTime(std::int64_t value) { _outLineTime = value; }
    std::int64_t LoginTime() const { return _loginTime; }
    // Saved under "LoginTime".
    void SetLoginTime(std::int64_t value);
    // The saved counter, read on every call.
    int LoginTimes() const;
    // Takes `value` only on a new local day after the last change ("LoginTaskTime" from an
    // earlier date and earlier than now).
    void SetLoginTimes(int value);

    // The exit time becomes now, saved.
    void UpdateExitTime();
    std::int64_t GetOnLineTime() const { return GetLocalTime() - _loginTime; }
    std::int64_t GetOfflineTime() const { return _outLineTime; }

    // Reads the records (run by the constructor).
    void Init();

private:
    friend class Singleton<TimeManager>;
    TimeManager() { Init(); }

    std::int64_t _bornTime = 0;
    std::int64_t _loginTime = 0;
    std::int64_t _exitTime = 0;
    std::int64_t _outLineTime = 0;
    int _loginTimes = 0;
};

}  // namespace Brask
