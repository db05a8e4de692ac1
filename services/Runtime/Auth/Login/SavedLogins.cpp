#include "services/Runtime/Auth/Login/SavedLogins.h"

#include "host/storage/Preferences.h"

namespace Vyn {

Login::Platform OtherChannelLogin::GetLastLoginPlatform() {
    const std::string last = Host::Preferences::GetString(kLastPlatformKey);
    if (last == "google") return Login::Platform::GooglePlusV3;
    if (last == "facebook") return Login::Platform::Facebook;
    if (last == "anonymous") return Login::Platform::Anonymous;
    return Login::Platform::Unknown;
}

}  // namespace Vyn
