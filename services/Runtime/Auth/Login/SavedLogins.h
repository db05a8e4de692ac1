// What the login road asks of the other-channel login about its last login: which channel it
// picked last (a preference). Main thread.
#pragma once

#include "services/Runtime/Auth/Login/SDKLogin.h"

namespace Vyn {

struct OtherChannelLogin {
    static constexpr const char* kLastPlatformKey = "other_channel_last_key_platform";
    // "google": GooglePlusV3, "facebook": Facebook, "anonymous": Anonymous, anything else Unknown.
    static Login::Platform GetLastLoginPlatform();
};

}  // namespace Vyn
