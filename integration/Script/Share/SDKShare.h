// Qor::SDKShare: the app's door to sharing a link: picks the registered adapter for the platform
// (WhatsApp, or the social SDK for every other value) and hands it the share. Main thread.
#pragma once

#include <functional>
#include <string>

#include "host/base/EnumNames.h"

namespace Qor {

class SDKShare {
public:
    enum class Platform { Facebook = 1, GooglePlay = 2, WeiXin = 3, QQ = 4, WeiBo = 5, WhatsApp = 6 };
    enum class ResultCode { Success = 1, Error = 2, AppNotInstall = 3 };
    using Callback = std::function<void(ResultCode)>;

    // Without the adapter registered nothing happens and `callback` is not called. `flag` is
    // passed through and used by no adapter.
    static void ShareLinkUrl(Platform platform, const std::string& title, const std::string& description,
                             const std::string& link, bool flag, Callback callback);
};
HOST_ENUM_NAMES(SDKShare::Platform, Facebook, GooglePlay, WeiXin, QQ, WeiBo, WhatsApp);
HOST_ENUM_NAMES(SDKShare::ResultCode, Success, Error, AppNotInstall);

// An adapter that shares a link with a title and a description.
class ISDKShareByLink {
public:
    virtual ~ISDKShareByLink() = default;
    virtual void ShareLinkUrl(const std::string& title, const std::string& description, const std::string& link,
                              bool flag, SDKShare::Callback callback) = 0;
};

}  // namespace Qor
