// UIHelper's text producers: durations, points in time and ranges over the localized unit and date
// texts, colour markup, no-break spaces and the number count-up.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "common/Runtime/Utils/CoroutineMgr.h"
#include "core/Runtime/Common/CommonNumber.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/Localization/SCommon.h"
#include "core/Runtime/UI/QorText.h"
#include "core/Runtime/UI/UIHelper.h"
#include "host/base/Format.h"
#include "host/base/NumberFormatter.h"
#include "host/routine/Waits.h"
#include "host/ui/Text.h"

namespace Qor::UI {

namespace {

using Localization::LocalizationMgr;

// Durations here count milliseconds. The constants are 64-bit because their products need it: 101
// * MsPerDay in FormatMiningTime is 8,726,400,000, beyond a 32-bit int.
constexpr std::int64_t MsPerDay = 86'400'000;
constexpr std::int64_t MsPerHour = 3'600'000;
constexpr std::int64_t MsPerMinute = 60'000;

// The parts of a duration, each truncated toward zero.
struct Parts {
    // Members are initialised in this declaration order; H reads D and M reads TH, so D and TH
    // must stay ahead of them. H is the hour within the day, TH the hours in total. For 90,061,000
    // ms D is 1, TH 25, H 25 - 24 = 1, M 1501 - 1500 = 1 and S 90061 - 90060 = 1.
    std::int64_t D, H, TH, M, S;
    explicit Parts(std::int64_t t)
        : D(t / MsPerDay),
          H(t / MsPerHour - D * 24),
          TH(t / MsPerHour),
          M(t / MsPerMinute - TH * 60),
          S(t / 1000 - (t / MsPerMinute) * 60) {}
};

// The unit words are looked up on each call and not kept here, so a text uses what LocalizationMgr
// returns at that moment.
std::string DayU() {
    return LocalizationMgr::Get("LC_MENU_time_day");
}
std::string HourU() {
    return LocalizationMgr::Get("LC_MENU_time_hour");
}
std::string MinU() {
    return LocalizationMgr::Get("LC_MENU_time_minute");
}
std::string SecU() {
    return LocalizationMgr::Get("LC_MENU_time_second");
}

// "{0}{1}" of the days and `unit` from one day on, else empty.
std::string DayPrefix(std::int64_t t, const std::string& unit) {
    // Below a day the prefix is left out rather than shown as 0: 86,399,999 ms gives an empty
    // string, 86,400,000 ms gives 1 and the unit.
    return t >= MsPerDay ? Host::Format("{0}{1}", Parts(t).D, unit) : std::string();
}

// A size value as the general format with at most 15 significant digits writes it.
std::string SizeText(double size) {
    // Fifteen digits hide the rounding noise of a product: 3 * 0.8 is 2.4000000000000004 as a
    // double and comes out as 2.4.
    return Host::ToString(size, "G15");
}

// One unit of a duration text: its count, at least two digits when `padded`, and its word.
struct Unit {
    std::int64_t count;
    bool padded;
    std::string word;
};

// The characters the count of `unit` takes, so that its text is sized before it is written.
std::size_t CountLength(const Unit& unit) {
    std::size_t digits = 1;
    // The sign is removed in unsigned arithmetic because negating the lowest 64-bit value as a
    // signed number would overflow.
    for (auto v = unit.count < 0 ? 0 - static_cast<std::uint64_t>(unit.count) : static_cast<std::uint64_t>(unit.count);
         v >= 10; v /= 10)
        ++digits;
    // The minus sign stands outside the padding, so a padded -5 counts 1 + 2 = 3 characters, as D2
    // writes -05.
    return (unit.count < 0 ? 1 : 0) + std::max<std::size_t>(digits, unit.padded ? 2 : 1);
}

// The units one after another, each word wrapped in "<size=…>" and "</size>" when `size` is given,
// written into one string of the text's length.
std::string Units(const std::string* size, std::initializer_list<Unit> units) {
    constexpr std::string_view open = "<size=", close = "</size>";
    std::size_t length = 0;
    // This sum has to mirror what the loop below appends, the extra 1 being the '>' after the
    // size. A mismatch would not change the text, only cost a reallocation or spare space.
    for (const Unit& unit : units)
        length += CountLength(unit) + unit.word.size() + (size ? open.size() + size->size() + 1 + close.size() : 0);
    std::string out;
    out.reserve(length);
    for (const Unit& unit : units) {
        // The count stays outside the size tag, so the tag affects the unit word alone.
        Host::AppendNumber(out, unit.count, unit.padded ? "D2" : "", Host::Culture::Invariant());
        if (size) {
            out += open;
            out += *size;
            out += '>';
        }
        out += unit.word;
        if (size) out += close;
    }
    return out;
}

// The two largest non-zero units; plain without a size, else the units wrapped in size tags.
// `withSeconds` false keeps minutes (also 0) in place of the minute-second forms.
std::string TwoLargestUnits(std::int64_t t, const std::string* u, bool withSeconds = true) {
    const Parts p(t);
    const std::int64_t hd = p.TH % 24;
    // From one day on minutes and seconds are dropped: 1 day 2 h 40 min gives 1 day and 02 hours,
    // 1 day 0 h 40 min the day alone.
    if (t >= MsPerDay) {
        if (hd > 0) return Units(u, {{p.D, false, DayU()}, {hd, true, HourU()}});
        return Units(u, {{p.D, false, DayU()}});
    }
    // Below a day hd is the whole hour count. Seconds are dropped here, so 2 h 0 min 30 s gives
    // just 02 hours.
    if (hd >= 1) {
        if (p.M > 0) return Units(u, {{hd, true, HourU()}, {p.M, true, MinU()}});
        return Units(u, {{hd, true, HourU()}});
    }
    // Less than an hour is left at this point; 30 s gives 00 minutes.
    if (!withSeconds) return Units(u, {{p.M, true, MinU()}});
    if (p.M > 0) return Units(u, {{p.M, true, MinU()}, {p.S, true, SecU()}});
    // The last unit is written whatever its value, so a duration of zero gives 00 seconds and not
    // an empty text.
    return Units(u, {{p.S, true, SecU()}});
}

// GetTime yields UTC, so only the local case needs a conversion. The range functions send both
// ends through here with the same flag, which keeps them in one zone.
Host::DateTime Zoned(std::int64_t ts, bool utc) {
    const Host::DateTime time = UIHelper::GetTime(ts);
    return utc ? time : time.ToLocalTime();
}

std::string DateText(const Host::DateTime& time) {
    // The arguments are year, month and day in this order; the localized text arranges them
    // through its placeholders.
    const std::array<Host::Any, 3> args{time.Year(), time.Month(), time.Day()};
    return LocalizationMgr::Format("LC_MENU_time_date_format", std::span<const Host::Any>(args));
}

std::string MonthDay(const Host::DateTime& time) {
    return LocalizationMgr::Format("LC_MAIL_send_time_month_day", time.Month(), time.Day());
}

// The time must already be in the zone to show: FormatDateTime passes a local one, FormatUTCTime
// passes UTC.
std::string DateAndMinutes(const Host::DateTime& time) {
    return Host::Format("{0} {1:D2}:{2:D2}", DateText(time), time.Hour(), time.Minute());
}

std::string UnitPiece(std::int64_t number, const std::string& unit) {
    return Host::Format("{0:D1}{1}", number, unit);
}

}  // namespace

// --- Durations ---

std::string UIHelper::GetFormatTime(std::int64_t t) {
    // Integer division drops the unfinished second, so 1,999 ms is handed on as 1.
    return SCommon::FormatTimeString(t / 1000, true, 20.0f);
}

std::string UIHelper::GetFormatTimeWithoutUnitTxtScale(std::int64_t t) {
    return SCommon::FormatTimeString(t / 1000, false, 20.0f);
}

std::string UIHelper::GetFormatTimeWithoutZeroAndUnitTxtScale(std::int64_t t) {
    // The division is in floating point here, so 1,500 ms is handed on as 1.5 seconds and not as
    // 1.
    return SCommon::FormatTimeD1String(static_cast<float>(t) / 1000.0f, false, 20.0f);
}

std::int64_t UIHelper::GetFormatDay(std::int64_t t) {
    return Parts(t).D;
}

void UIHelper::ConvertTimestamp2DHMS(std::int64_t t, std::int64_t& day, std::int64_t& hour, std::int64_t& min,
                                     std::int64_t& second) {
    // Together the four outputs make up the whole seconds of t; for a t of zero or more the hour
    // stays within 0 to 23 and the excess is in the day.
    const Parts p(t);
    day = p.D;
    hour = p.H;
    min = p.M;
    second = p.S;
}

std::string UIHelper::GetFormatTimeWithoutSeconds(std::int64_t t) {
    const Parts p(t);
    // The hours are those within the day, since the prefix carries the days: 25 h 5 min gives 1,
    // the unit and then 01:05.
    return Host::Format("{0}{1:D2}:{2:D2}", DayPrefix(t, LocalizationMgr::Get("LC_MENU_unit_time_day")), p.H, p.M);
}

std::string UIHelper::GetFormatTimeWithoutMin(std::int64_t t, bool isCeil) {
    const Parts p(t);
    return Host::Format("{0}{1:D2}{2}", DayPrefix(t, LocalizationMgr::Get("LC_MENU_unit_time_day")),
                        isCeil ? p.H + 1 : p.H, HourU());
}

std::string UIHelper::GetFormatTimeWithoutDays(std::int64_t t) {
    const Parts p(t);
    // TH folds the days into the hours, which may therefore pass 23: 90,061,000 ms gives 25:01:01.
    return Host::Format("{0:D2}:{1:D2}:{2:D2}", p.TH, p.M, p.S);
}

std::string UIHelper::GetNewFormatTimeWithoutSeconds(std::int64_t t) {
    const Parts p(t);
    return Host::Format("{0}{1:D2}{2}{3:D2}{4}", DayPrefix(t, DayU()), p.H, HourU(), p.M, MinU());
}

std::string UIHelper::GetFormatTimeAdaptByDay(std::int64_t t, int fontSize) {
    const Parts p(t);
    // Below a day the text is a plain clock without tags; from one day on hours and minutes are
    // written even when they are 0.
    if (t < MsPerDay) return Host::Format("{0:D2}:{1:D2}:{2:D2}", p.H, p.M, p.S);
    const std::string u = SizeText(fontSize * 0.8);
    return Units(&u, {{p.D, false, DayU()}, {p.H, true, HourU()}, {p.M, true, MinU()}});
}

std::string UIHelper::GetFormatTimeAdaptByDayShort(std::int64_t t) {
    return TwoLargestUnits(t, nullptr);
}

std::string UIHelper::GetFormatTimeAdaptByDayShort(std::int64_t t, const QorText* text) {
    // Without rich text support the size tags would show as literal characters, hence the plain
    // form.
    if (text == nullptr || !text->supportRichText()) return TwoLargestUnits(t, nullptr);
    // Both factors apply, so the unit words get 0.64 of the font size: 50 becomes 40 and then 32.
    const float u = static_cast<float>(text->fontSize()) * 0.8f;
    const std::string size = SizeText(static_cast<double>(u) * 0.8);
    return TwoLargestUnits(t, &size);
}

std::string UIHelper::GetFormatTimeAdaptByDayShort(std::int64_t t, int timeFontSize) {
    // The given size goes to the unit words as it is, without the scaling of the QorText overload.
    const std::string size = Host::ToString(timeFontSize);
    return TwoLargestUnits(t, &size);
}

std::string UIHelper::GetFormatTimeAdaptByDayShortWithOutSeconds(std::int64_t t, int timeFontSize) {
    const std::string size = Host::ToString(timeFontSize);
    return TwoLargestUnits(t, &size, false);
}

std::string UIHelper::GetFullFormatTime(std::int64_t t, bool showDay) {
    const Parts p(t);
    if (t >= MsPerDay && showDay) return Host::Format("{0}{1} {2:D2}:{3:D2}:{4:D2}", p.D, DayU(), p.H, p.M, p.S);
    return Host::Format("{0:D2}:{1:D2}:{2:D2}", p.H, p.M, p.S);
}

std::string UIHelper::FormatMiningTime(std::int64_t t) {
    // This long form truncates, while the steps below mostly round up. Testing it first also
    // bounds long durations for the 32-bit cast: 101 days are 8,726,400 seconds.
    if (t >= 101 * MsPerDay) return GetFormatTimeAdaptByDayShort(t);
    const auto seconds = static_cast<std::int32_t>(t / 1000);
    const std::int64_t d = seconds / 86400, h = seconds / 3600 % 24, m = seconds / 60 % 60, s = seconds % 60;
    // 23 h 59 min is carried to 1 day, and 1 day 23 h to 2 days. Otherwise a started hour counts
    // as full: 1 day 5 h 10 min gives 1 day 6 hours, but 1 day 0 h 40 min stays at 1 day.
    if (d > 0 || (h >= 23 && m >= 59)) {
        if (d == 0) return UnitPiece(1, DayU());
        if (h >= 23) return UnitPiece(d + 1, DayU());
        return UnitPiece(d, DayU()) + (h >= 1 ? UnitPiece(h + 1, HourU()) : std::string());
    }
    // Minutes follow the same pattern: 59 min gives 1 hour, 2 h 59 min gives 3 hours, 2 h 10 min 5
    // s gives 2 hours 11 minutes, and 2 h 0 min 30 s stays at 2 hours.
    if (h > 0 || m >= 59) {
        if (m >= 59) return UnitPiece(h + 1, HourU());
        return UnitPiece(h, HourU()) + (m >= 1 ? UnitPiece(m + 1, MinU()) : std::string());
    }
    // From 51 s on the text moves to minutes, so 60 seconds is not written: 51 s gives 1 minute, 3
    // min 20 s gives 4 minutes.
    if (m > 0 || s >= 51) return UnitPiece(m + 1, MinU());
    // Five seconds is the smallest text, shown for zero as well.
    if (s <= 5) return Host::Format("{0}{1}", 5, SecU());
    // Here s is 6 to 50 and goes up to the next ten: 6 gives 10, 41 gives 50, and 50 stays 50.
    const auto tens = static_cast<std::int64_t>(std::ceil(static_cast<float>(s) / 10.0f));
    return UnitPiece(tens * 10, SecU());
}

// --- Points in time ---

Host::DateTime UIHelper::GetTime(std::int64_t ts) {
    return Host::DateTime::FromUnixTimeMilliseconds(ts);
}

std::string UIHelper::GetFormatPointTimeWithoutYear(std::int64_t ts) {
    // No local conversion is made, so the date changes at midnight UTC.
    const Host::DateTime time = GetTime(ts);
    return Host::Format("{0}.{1}", time.Month(), time.Day());
}

std::string UIHelper::GetFormatPointTimeWithoutYearWithLc(std::int64_t ts) {
    return MonthDay(GetTime(ts));
}

std::string UIHelper::FormatDateTime(std::int64_t ts) {
    return DateAndMinutes(Zoned(ts, false));
}

std::string UIHelper::FormatLocalTime(std::int64_t ts) {
    return FormatDateTime(ts);
}

std::string UIHelper::FormatUTCTime(std::int64_t ts) {
    return DateAndMinutes(GetTime(ts));
}

std::string UIHelper::FormatUTCTimeWithSecond(std::int64_t ts) {
    const Host::DateTime time = GetTime(ts);
    return Host::Format("{0} {1:D2}:{2:D2}:{3:D2}", DateText(time), time.Hour(), time.Minute(), time.Second());
}

std::string UIHelper::FormatLocalDate(std::int64_t ts) {
    return DateText(Zoned(ts, false));
}

std::string UIHelper::FormatLocalDateWithLine(std::int64_t ts) {
    // The argument is read as seconds here, while GetTime and the functions built on it take
    // milliseconds.
    const Host::DateTime time = Host::DateTime::FromUnixTimeSeconds(ts);
    return Host::Format("{0}/{1}/{2}", time.Year(), time.Month(), time.Day());
}

std::string UIHelper::GetDateTime(std::int64_t time) {
    const Host::DateTime date = GetTime(time);
    return Host::Format(LocalizationMgr::Get("LC_MENU_time_date_format"), date.Year(), date.Month(), date.Day());
}

std::string UIHelper::GetLocalDateTime(std::int64_t time) {
    const Host::DateTime date = Zoned(time, false);
    return Host::Format(LocalizationMgr::Get("LC_MENU_time_date_format"), date.Year(), date.Month(), date.Day());
}

int UIHelper::GetMonthDay(std::int64_t time) {
    return GetTime(time).Day();
}

Host::DayOfWeek UIHelper::GetWeekDay(std::int64_t time) {
    return GetTime(time).DayOfWeek();
}

std::string UIHelper::FormatWeekDay(std::int64_t time) {
    return ParseWeekDayEnumToStringEvent(GetWeekDay(time));
}

std::string UIHelper::ParseWeekDayEnumToStringEvent(Host::DayOfWeek weekDay) {
    // Monday .. Saturday are the calendar texts 9 .. 14; Sunday and anything else 15.
    const int day = static_cast<int>(weekDay);
    const int number = day >= 1 && day <= 6 ? 8 + day : 15;
    return LocalizationMgr::Get("LC_EVENT_event_activity_calendar_" + std::to_string(number));
}

std::string UIHelper::ParseWeekDayEnumToString(Host::DayOfWeek weekDay) {
    // The value of the enum is the index, so the keys must keep its order with Sunday at 0.
    static constexpr std::array<std::string_view, 7> keys{"LC_MENU_sunday",    "LC_MENU_monday",   "LC_MENU_tuesday",
                                                          "LC_MENU_wednesday", "LC_MENU_thursday", "LC_MENU_friday",
                                                          "LC_MENU_saturday"};
    const int day = static_cast<int>(weekDay);
    // A value outside 0 to 6 falls back to the Sunday text instead of reading past the array.
    return LocalizationMgr::Get(keys[day >= 0 && day < 7 ? static_cast<std::size_t>(day) : 0]);
}

std::string UIHelper::FormatTimeRangeWithLc(std::int64_t startTs, std::int64_t endTs, bool isUTC) {
    const Host::DateTime start = Zoned(startTs, isUTC), end = Zoned(endTs, isUTC);
    // The days are compared after the zone conversion, so one range may fit a single day in UTC
    // and span two in local time. On a shared day the date is written once.
    if (start.Month() == end.Month() && start.Day() == end.Day()) {
        return Host::Format("{0} {1:D2}:{2:D2} - {3:D2}:{4:D2}", MonthDay(start), start.Hour(), start.Minute(),
                            end.Hour(), end.Minute());
    }
    return Host::Format("{0} {1:D2}:{2:D2} - {3} {4:D2}:{5:D2}", MonthDay(start), start.Hour(), start.Minute(),
                        MonthDay(end), end.Hour(), end.Minute());
}

std::string UIHelper::FormatTimeRange(std::int64_t startTs, std::int64_t endTs, bool isUTC, bool showWeekDay) {
    const Host::DateTime start = Zoned(startTs, isUTC), end = Zoned(endTs, isUTC);
    // Only the start's date is written; the end adds just its hour and minute.
    std::string out = Host::Format("{0:D2}.{1:D2} {2:D2}:{3:D2}-{4:D2}:{5:D2}", start.Month(), start.Day(),
                                   start.Hour(), start.Minute(), end.Hour(), end.Minute());
    if (showWeekDay) out += "    " + ParseWeekDayEnumToString(start.DayOfWeek());
    return out;
}

// The difference is rounded, not truncated, and is negative when date2 is the earlier one: 36
// hours are 1.5 days and give 2, 60 hours are 2.5 days and also give 2.
std::int64_t UIHelper::GetDeltaDays(Host::DateTime date1, Host::DateTime date2) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<std::int64_t>(std::nearbyint((date2 - date1).TotalDays()));
}

std::int64_t UIHelper::GetDaysFromUTC(Host::DateTime date) {
    return GetDeltaDays(m_UtcTimeStart(), date);
}

// --- Colours, spaces and counters ---

const std::map<ButtonColor, std::string>& UIHelper::m_ColoredButtonName() {
    // The map is built on the first call and lives until the program ends, so the returned
    // reference stays valid for callers.
    static const std::map<ButtonColor, std::string> names{
        {ButtonColor::Green, "ButtonGreen"}, {ButtonColor::Grey, "ButtonGrey"}, {ButtonColor::Red, "ButtonRed"}};
    return names;
}

std::string UIHelper::GetColorText(std::string_view colorType, std::string_view txt) {
    // colorType is itself the format text and txt its argument 0, so colorType must hold the
    // placeholder.
    return Host::Format(colorType, txt);
}

std::string UIHelper::ReplaceSpace(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    // Going byte by byte suits UTF-8, where no byte of a multi-byte character equals a space.
    for (char c : raw) {
        if (c == ' ')
            out += NoBreakSpace;
        else
            out += c;
    }
    return out;
}

void UIHelper::AddNum(Host::Text* text, std::int64_t originNum, std::int64_t targetNum) {
    if (text == nullptr) return;
    // The count runs as a coroutine, so callers must not expect the target to be shown when this
    // returns.
    CoroutineMgr::StartCoroutine(AddNumGradually(text, originNum, targetNum));
}

Host::Routine UIHelper::AddNumGradually(Host::Text* text, std::int64_t originNum, std::int64_t targetNum) {
    // The text can be destroyed while the routine waits, so it is held through a Ref that is
    // tested again after each wait.
    const Host::Ref<Host::Text> ref(text);
    if (!ref) co_return;
    ref->SetText(Common::FormatNumberThousands(originNum));
    const std::int64_t diff = targetNum - originNum;
    // Five steps of 0.1 s make half a second. From 0 to 103 the text shows 20, 41, 61, 82 and 103;
    // because of floor, a fall by 103 begins with -21.
    for (int i = 1; i <= 5; ++i) {
        Host::WaitForSeconds wait(0.1f);
        co_yield wait;
        if (!ref) co_return;
        // The last step lands on the target itself: a rounded fifth would miss it for large counts.
        const std::int64_t step =
            i == 5 ? diff : static_cast<std::int64_t>(std::floor(static_cast<double>(diff) * 0.2 * i));
        ref->SetText(Common::FormatNumberThousands(originNum + step));
    }
}

}  // namespace Qor::UI
