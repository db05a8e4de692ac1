/*
 * Decides after a login whether the player may play now, and watches the clock while a minor does.
 * CheckAuthedAntiAddiction resets the state, then answers the callback itself or hands it to a
 * dialog; for a minor on a holiday it also registers the timer that runs CheckGamingDuration. A
 * tick compares the span to 21:00 at the previous clock reading, kept in latestGameTime, with the
 * span now, so a dialog comes when a threshold is crossed between two ticks.
 */
#include "services/Runtime/Auth/AntiAddictionManager.h"

#include <utility>

#include "host/base/CaughtException.h"
#include "host/base/DateTime.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/InternalSDK.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/VynGameTime.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/Codes.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {

using CredentialText::Log;

// The window ends at 21:00 local time; the warning comes 15 minutes before.
constexpr int kWindowEndHour = 21;
constexpr int kWindowStartHour = 20;
constexpr std::int64_t kWarningSeconds = 900;
// Upper bound for the previous span in the tick's warning test.
constexpr std::int64_t kHourSeconds = 3600;

struct Holder {
    explicit Holder(Host::EngineContext& /*engine*/) {}
    AntiAddictionManager manager;
};
Host::EngineLocal<Holder> g_manager;

Host::DateTime LocalOf(std::int64_t t) {
    return Host::DateTime::FromUnixTimeSeconds(t).ToLocalTime();
}

// Counts from local midnight of the date of `from`, so the target is on the same day: 20:50:00 to
// hour 21 gives 600, and 21:00:10 gives -10.
std::int64_t SecondsBetween(const Host::DateTime& from, int hour) {
    const Host::DateTime target(from.Date().Ticks() + hour * Host::TimeSpan::TicksPerHour, Host::DateTimeKind::Local);
    return (target.Ticks() - from.Ticks()) / Host::TimeSpan::TicksPerSecond;
}

}  // namespace

AntiAddictionManager* AntiAddictionManager::Instance() {
    Holder* holder = g_manager.Get();
    return holder ? &holder->manager : nullptr;
}

AntiAddictionManager::AntiAddictionManager() : latestGameTime(VynGameTime::AntiTime()) {}

std::int64_t AntiAddictionManager::SecondsToLocalHour(std::int64_t t, int hour) {
    return SecondsBetween(LocalOf(t), hour);
}

void AntiAddictionManager::CheckAuthedAntiAddiction(OnVynFinish<Host::Any> callBack) {
    // Answered once: a failure after an answer (or after a dialog took the callback) only logs.
    bool answered = false;
    // The flag is set before the call, so a callback that throws lands in the catch below without
    // being called a second time.
    const auto answer = [&callBack, &answered](std::int32_t code, const std::string& message) {
        if (answered) return;
        answered = true;
        if (callBack) callBack(true, code, message, {});
    };
    // Moves the callback out, leaving the dialog as its only holder; with the flag set, a dialog
    // call that throws is only logged.
    const auto toDialog = [&callBack, &answered] {
        answered = true;
        return std::move(callBack);
    };
    try {
        // A repeated login starts afresh: the old timer goes first, and the warning may be shown
        // again.
        isPlayingGame = false;
        isNotifyDurationTime = false;
        StopCheckTimer();
        V3SDKManager* hub = V3SDKManager::Instance();
        if (!hub) {
            Log("Fail check authed anti addiction while addictionInfo null.Check if init and login succeed?");
            answer(Codes::CODE_FAIL, "AddictionInfo null.Check if init and login succeed?");
            return;
        }
        const AntiAddictionInfo info = hub->AuthResultInfo().GetAntiAddictionInfo();
        if (info.IsAdult) {
            Log("This is adult account,not need anti addiction check.");
            answer(Codes::CODE_SUCCEED, "Adult with none login limit.");
            return;
        }
        // Returns before the timer is registered, so no ticks follow this answer.
        if (!info.IsHoliday) {
            Log("This is NOT adult account,and is NOT in play allow time.");
            InternalSDK::ShowAntiAddictionNotPlayAllowTime(toDialog());
            return;
        }
        // Registered before the window is tested; while isPlayingGame is false the ticks return at
        // once.
        if (auto timers = Utils::TimerManager::Instance())
            timers->RegisterTimer(
                _timerId, static_cast<float>(timeCheckHeartInterval),
                [] {
                    if (AntiAddictionManager* manager = Instance()) manager->CheckGamingDuration();
                },
                -1, true);
        const std::int64_t t = VynGameTime::AntiTime();
        latestGameTime = t;
        const Host::DateTime local = LocalOf(t);
        if (info.isPlayAllowTime) {
            isPlayingGame = true;
            const std::int64_t d = SecondsBetween(local, kWindowEndHour);
            Log(Host::Format("This is NOT adult account,but is play allow time.antiTime={0} gameTimeSpan={1}", t, d));
            answer(Codes::CODE_SUCCEED, "NOT adult account,but is play allow time.");
            // A login this late must be warned here, because the ticks warn only when the previous
            // span was at least 900. At 20:50 d is 600, which no later tick would report.
            if (d >= 0 && d <= kWarningSeconds) ShowDurationDialog(d);
            return;
        }
        const int hour = local.Hour();
        if (hour < kWindowStartHour - 1 || hour >= kWindowEndHour) {
            InternalSDK::ShowAntiAddictionNotPlayAllowTime(toDialog());
            return;
        }
        // Seconds left until the window opens, shown by the countdown: 19:30 gives 1800.
        const std::int64_t c = SecondsBetween(local, kWindowStartHour);
        const Host::DateTime endTime(local.Date().Ticks() + kWindowStartHour * Host::TimeSpan::TicksPerHour,
                                     Host::DateTimeKind::Local);
        Log(Host::Format("This is NOT adult account,but is nearing play allow time.duration={0}", c) +
            Host::Format(" dateHour={0} {1} endTime={2}  dateTime={3}", local.ToString("yyyy-MM-dd"), hour,
                         endTime.ToString("yyyy-MM-dd HH:mm:ss"), local.ToString("yyyy-MM-dd HH:mm:ss")));
        InternalSDK::ShowAntiAddictionCountDown(c, toDialog());
    } catch (...) {
        const std::string text = "Exception checkAuthedAntiAddiction.e=" + Host::CaughtException::Current().message;
        Log(text);
        answer(Codes::CODE_SUCCEED, text);
    }
}

// Shows the warning at most once per check. A login at exactly 20:45 needs this: it warns at once
// with 900, and the next tick, going from 900 to 895, meets the warning condition again.
void AntiAddictionManager::ShowDurationDialog(std::int64_t duration) {
    if (isNotifyDurationTime) {
        Log(Host::Format("Not need show anti duration dialog while has been notified duration time.{0} {1}", duration,
                         isNotifyDurationTime));
        return;
    }
    isNotifyDurationTime = true;
    InternalSDK::showAntiAddictionDurationDialog(duration, nullptr);
}

// Works on crossings, not on the current time alone. From 20:44:58 to 20:45:03 the spans go from
// 902 to 897 and the warning comes; from 20:59:57 to 21:00:02 they go from 3 to -2 and the time-up
// comes; the tick after that has last = -2 and returns.
void AntiAddictionManager::CheckGamingDuration() {
    try {
        const std::int64_t t = VynGameTime::AntiTime();
        if (t < 1 || !isPlayingGame) return;
        const auto account = SDKAuth::AuthResultInfo();
        // This return leaves latestGameTime as it was, so the next full tick compares with the
        // reading from before the token was gone.
        if (!account || Host::TextUtil::IsNullOrWhiteSpace(account->jwt)) {
            Log("Not need CheckGaming Anti addiction duration while jwt is null.");
            return;
        }
        // Must be worked out before latestGameTime is overwritten below, or both spans would be
        // equal and no crossing would be seen.
        const std::int64_t last = SecondsToLocalHour(latestGameTime, kWindowEndHour);
        const std::int64_t current = SecondsToLocalHour(t, kWindowEndHour);
        latestGameTime = t;
        // The window had ended at the previous tick, which showed time-up (at exactly 21:00 too:
        // the time-up comes once).
        if (last <= 0) return;
        if (current <= 0) {
            VynThreadMgr::RunInMainThread([last, current, t] {
                Log(Host::Format("To show anti addiction time up dialog.lastSpan={0} currentSpan={1} gameTime={2}",
                                 last, current, t));
                InternalSDK::ShowAntiAddictionTimeUp([](bool, std::int32_t, const std::string&, const Host::Any&) {
                    // The dialog may be answered much later, so the manager is looked up again
                    // instead of being captured; without a host it is null and nothing is called.
                    AntiAddictionManager* manager = Instance();
                    if (manager && manager->ExitCallBack)
                        manager->ExitCallBack(Login::ResultCode::ExitGame, "Anti addiction time up and user ui shown.");
                });
            });
            return;
        }
        // The previous span must lie in 900 to 3599. A clock that jumps from two hours before the
        // end (7200) to ten minutes before it (600) therefore gives no warning.
        if (current <= kWarningSeconds && last >= kWarningSeconds && last < kHourSeconds) {
            VynThreadMgr::RunInMainThread([last, current, t] {
                Log(Host::Format(
                    "To notify anti addiction time will up dialog.lastSpan={0} currentSpan={1} gameTime={2}", last,
                    current, t));
                if (AntiAddictionManager* manager = Instance()) manager->ShowDurationDialog(current);
            });
        }
    } catch (...) {
        // A tick never throws into the timer: a clock outside the calendar only logs.
        Log("Exception CheckGamingDuration.e=" + Host::CaughtException::Current().message);
    }
}

// Removes only the timer; isPlayingGame and the last clock reading keep their values.
void AntiAddictionManager::StopCheckTimer() {
    Log("Stop anti addiction check timer.");
    if (auto timers = Utils::TimerManager::Instance()) timers->UnregisterTimer(_timerId);
}

}  // namespace Vyn
