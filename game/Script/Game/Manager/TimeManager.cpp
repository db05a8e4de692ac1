/*
 * Keeps the player's time records in step with the save file and compares times by local calendar
 * date. Init loads the records and fixes the offline span; later calls write single records back,
 * and the login counter is guarded by the saved time of its last change.
 */
#include "game/Script/Game/Manager/TimeManager.h"

#include <cstdlib>
#include <string>

#include "game/Script/Game/Const/Const.h"
#include "game/Script/Game/Data/ESDataSave.h"
#include "host/base/DateTime.h"

namespace Brask {

namespace {

Host::DateTime LocalDate(std::int64_t time) {
    return Host::DateTime::FromUnixTimeSeconds(time).ToLocalTime().Date();
}

}  // namespace

std::int64_t TimeManager::GetLocalTime() const {
    return Host::DateTime::UtcNow().ToUnixTimeSeconds();
}

std::string TimeManager::TimesConverter(std::int64_t time) const {
    return LocalDate(time).ToString(Const::DateFormat);
}

bool TimeManager::IsSameDay(std::int64_t time1, std::int64_t time2) const {
    return TimesConverter(time1) == TimesConverter(time2);
}

bool TimeManager::IsToday(std::int64_t time) const {
    return IsSameDay(time, GetLocalTime());
}

// Counts date changes, not full 24-hour spans: 23:59 and 00:01 the next day are 1 apart.
int TimeManager::GetDaysDifference(std::int64_t time1, std::int64_t time2) const {
    const std::int64_t ticks = (LocalDate(time1) - LocalDate(time2)).Ticks();
    return static_cast<int>(std::llabs(ticks / Host::TimeSpan::TicksPerDay));
}

void TimeManager::SetLoginTime(std::int64_t value) {
    _loginTime = value;
    ESDataSave::Inst().Save(Const::LoginTimeKey, _loginTime);
}

int TimeManager::LoginTimes() const {
    return ESDataSave::Inst().Load(Const::LoginTimesKey, 0);
}

void TimeManager::SetLoginTimes(int value) {
    auto& save = ESDataSave::Inst();
    const std::int64_t last = save.Load(Const::LoginTaskTimeKey, std::int64_t{0});
    const std::int64_t now = GetLocalTime();
    // Also refuses while the saved time lies ahead of the clock, so turning the clock back does
    // not move the counter.
    if (TimesConverter(last) == TimesConverter(now) || last >= now) return;
    _loginTimes = value;
    save.Save(Const::LoginTimesKey, _loginTimes);
    save.Save(Const::LoginTaskTimeKey, now);
}

void TimeManager::UpdateExitTime() {
    _exitTime = GetLocalTime();
    ESDataSave::Inst().Save(Const::ExitTimeKey, _exitTime);
}

void TimeManager::Init() {
    auto& save = ESDataSave::Inst();
    _bornTime = save.Load(Const::BornTimeKey, std::int64_t{0});
    // Zero stands for no record yet.
    if (_bornTime == 0) {
        _bornTime = GetLocalTime();
        save.Save(Const::BornTimeKey, _bornTime);
    }
    // An existing login time is kept; SetLoginTime is what moves it.
    _loginTime = save.Load(Const::LoginTimeKey, GetLocalTime());
    save.Save(Const::LoginTimeKey, _loginTime);
    _exitTime = save.Load(Const::ExitTimeKey, GetLocalTime());
    // Without a saved exit both times are now, giving about 0. UpdateExitTime does not recompute
    // this span.
    _outLineTime = GetLocalTime() - _exitTime;
}

}  // namespace Brask
