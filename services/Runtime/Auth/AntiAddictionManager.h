// Vyn::AntiAddictionManager: the play-time check of the mainland edition after a login. So far its
// least form: an adult account may play (2000), any other is refused (2001); the play-time window,
// its dialogs and its 5 s check timer are not built. One per running host; main thread.
#pragma once

#include <string>

#include "host/base/Any.h"
#include "services/Runtime/Auth/Login/SDKLogin.h"
#include "services/Runtime/Core/Delegates.h"

namespace Vyn {

class AntiAddictionManager {
public:
    static constexpr const char* _timerId = "TimerId_AntiAddictionManager";

    // The running host's manager, made on first use; null without a host.
    static AntiAddictionManager* Instance();

    // Answers (true, 2000, "Adult with none login limit.", none) for an adult account, else
    // (true, 2001, why, none); at once.
    void CheckAuthedAntiAddiction(OnVynFinish<Host::Any> callBack);
    // Unregisters the check timer (logged).
    void StopCheckTimer();

    // How the client asks the game to exit; set with the hub's common callback.
    SDKLogin::ExitCallBack ExitCallBack;
    bool isPlayingGame = false;
};

}  // namespace Vyn
