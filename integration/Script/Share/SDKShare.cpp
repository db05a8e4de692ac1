/*
 * Routes a link share to the WhatsApp adapter or, for the other platforms, to the Facebook one,
 * looked up in SDKManager at the time of the call.
 */
#include "integration/Script/Share/SDKShare.h"

#include "common/Runtime/SDK/SDKManager.h"
#include "integration/Script/Share/FacebookShare.h"
#include "integration/Script/Share/WhatsAppShare.h"

namespace Qor {

void SDKShare::ShareLinkUrl(Platform platform, const std::string& title, const std::string& description,
                            const std::string& link, bool flag, Callback callback) {
    ISDKShareByLink* adapter = nullptr;
    if (platform == Platform::WhatsApp)
        adapter = SDKManager::Get<WhatsAppShare>();
    else
        adapter = SDKManager::Get<FacebookShare>();
    // The callback is moved because this is its last use here.
    if (adapter) adapter->ShareLinkUrl(title, description, link, flag, std::move(callback));
}

}  // namespace Qor
