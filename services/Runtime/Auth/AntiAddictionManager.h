// Vyn::AntiAddictionManager: the play-time check of the mainland edition after a login. An adult
// plays freely; a minor plays only on a holiday inside the window the service announces (counted
// as ending at 21:00 local time), with the domestic channel's dialogs, a warning 15 minutes before
// the end and the game asked to exit when it has ended, checked every 5 s on the services timer.
// One per running host; main thread.
#pragma once

#include <cstdint>
#include <string>

#include "host/base/Any.h"
#include "services/Runtime/Core/Delegates.h"
#include "services/Runtime/Utils/SDKLogin.h"

namespace Vyn {

class AntiAddictionManager {
public:
    static constexpr const char* _timerId = "TimerId_AntiAddictionManager";
    static constexpr int timeCheckHeartInterval = 5;

    // The running host's manager, made on first use; null without a host.
    static AntiAddictionManager* Instance();

    AntiAddictionManager();

    // The check after a login, answered with codes of Codes: an adult (true, 2000) at once; a minor
    // outside a holiday through the not-allowed dialog; on a holiday inside the window (true, 2000)
    // at once with the timer started; near the window the countdown dialog, else the not-allowed
    // one. Never fails a login: an exception answers (true, 2000, its text).
    void CheckAuthedAntiAddiction(OnVynFinish<Host::Any> callBack);
    // Unregisters the check timer (logged).
    void StopCheckTimer();
    // One tick of the check timer: the warning and the time-up dialogs as the window runs out.
    void CheckGamingDuration();

    // Whole seconds from the local time of the Unix seconds `t` to `hour`:00:00 of the same local
    // date, truncated towards zero; negative after that time of day.
    static std::int64_t SecondsToLocalHour(std::int64_t t, int hour);

    // How the client asks the game to exit; set with the hub's common callback.
    SDKLogin::ExitCallBack ExitCallBack;
    // A minor is inside the play-allow window and the ticks check it.
    bool isPlayingGame = false;
    // The anti-addiction clock at the previous check (Unix seconds).
    std::int64_t latestGameTime = 0;
    // The warning dialog has been shown in this check.
    bool isNotifyDurationTime = false;

private:
    void ShowDurationDialog(std::int64_t duration);
};

}  // namespace Vyn
