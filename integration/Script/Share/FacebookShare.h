// Qor::FacebookShare: shares a link through the social SDK, which it starts at boot. One share at
// a time; a cancelled or failed share reports Error. Main thread.
#pragma once

#include <memory>

#include "common/Runtime/SDK/SDKBase.h"
#include "common/Runtime/SDK/SDKEvents.h"
#include "integration/Script/Share/SDKShare.h"

namespace Qor {

class FacebookShare : public SDKBase, public ISDKEvent, public ISDKShareByLink {
public:
    void Init(const std::shared_ptr<ISDKContext>& context) override;
    void ShareLinkUrl(const std::string& title, const std::string& description, const std::string& link, bool flag,
                      SDKShare::Callback callback) override;

    static bool Initialized();
    static bool IsSharing();
};

}  // namespace Qor
