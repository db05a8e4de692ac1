// Qor::WhatsAppShare: shares a link through WhatsApp with an Android text share intent. The share
// counts as done when the app comes back to the foreground; a 10-second guard frees the adapter
// when the app never leaves. One share at a time. Main thread.
#pragma once

#include "common/Runtime/SDK/SDKBase.h"
#include "common/Runtime/SDK/SDKEvents.h"
#include "integration/Script/Share/SDKShare.h"

namespace Qor {

class WhatsAppShare : public SDKBase, public IApplicationPause, public ISDKShareByLink {
public:
    static constexpr const char* PackageName = "com.whatsapp";
    static constexpr double GuardSeconds = 10.0;

    void ShareLinkUrl(const std::string& title, const std::string& description, const std::string& link, bool flag,
                      SDKShare::Callback callback) override;
    void OnApplicationPause(bool isPause) override;

    static bool IsSharing();
};

}  // namespace Qor
