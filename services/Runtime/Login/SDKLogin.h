// Vyn::SDKLogin: the shapes through which the channel SDKs ask the app to react (exit, a
// changed login) and the result codes of every channel operation. The app's handlers are
// called on the main thread. Plain types.
#pragma once

#include <functional>
#include <string>

#include "host/base/EnumNames.h"

namespace Vyn::Login {

enum class ResultCode : int {
    OK = 1,
    Error = 2,
    AntiAddiction = 3,
    RejectPrivacyProtocol = 4,
    MustUpdate = 5,
    SwitchAccount = 6,
    BackToGameLogin = 7,
    ExitGame = 8,
    Cancel = 9,
};
HOST_ENUM_NAMES(ResultCode, OK, Error, AntiAddiction, RejectPrivacyProtocol, MustUpdate, SwitchAccount, BackToGameLogin,
                ExitGame, Cancel);

}  // namespace Vyn::Login

namespace Vyn {

struct SDKLogin {
    // The app's handler through which the client asks the game to exit or react.
    using ExitCallBack = std::function<void(Login::ResultCode code, const std::string& msg)>;
    // The app's handler of a channel's logout request.
    using LogoutRequestedCallback = std::function<void()>;
};

}  // namespace Vyn
