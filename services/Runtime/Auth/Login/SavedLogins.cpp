#include "services/Runtime/Auth/Login/SavedLogins.h"

#include "host/base/Text.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Utils/ProtectedValues.h"

namespace Vyn {

bool PhoneLoginProxy::CheckPassWordIsSaved() {
    return !Utils::ProtectedValues::Get(kPasswordKey).empty();
}

bool MailboxLoginProxy::IsMailboxPasswordSaved() {
    return !Host::Text::IsNullOrWhiteSpace(Utils::ProtectedValues::Get(kPasswordKey));
}

Login::Platform OtherChannelLogin::GetLastLoginPlatform() {
    const std::string last = Host::Preferences::GetString(kLastPlatformKey);
    if (last == "google") return Login::Platform::GooglePlusV3;
    if (last == "facebook") return Login::Platform::Facebook;
    if (last == "anonymous") return Login::Platform::Anonymous;
    return Login::Platform::Unknown;
}

}  // namespace Vyn
