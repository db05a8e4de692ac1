// What the login road asks of the phone, mail and other-channel logins about their last login:
// whether a phone or mail credential is saved (in the protected store), and which channel the
// other-channel login picked last (a preference). Main thread.
#pragma once

#include "services/Runtime/Auth/Login/SDKLogin.h"

namespace Vyn {

struct PhoneLoginProxy {
    static constexpr const char* kPasswordKey = "phone_login_last_key_password";
    // True when the saved phone credential is not empty.
    static bool CheckPassWordIsSaved();
};

struct MailboxLoginProxy {
    static constexpr const char* kPasswordKey = "mailbox_login_last_key_password";
    // True when the saved mail credential is not blank.
    static bool IsMailboxPasswordSaved();
};

struct OtherChannelLogin {
    static constexpr const char* kLastPlatformKey = "other_channel_last_key_platform";
    // "google": GooglePlusV3, "facebook": Facebook, "anonymous": Anonymous, anything else Unknown.
    static Login::Platform GetLastLoginPlatform();
};

}  // namespace Vyn
