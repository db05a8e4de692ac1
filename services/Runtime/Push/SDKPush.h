// Vyn::SDKPush: the client's push helpers. So far the badge reset at start-up, through the
// Android class com.vyn.sdk.utils.BadgeUtil, and the request of the push registration after a
// character login, which is counted until the push channels come. Main thread.
#pragma once

namespace Vyn {

class SDKPush {
public:
    static constexpr const char* kBadgeUtilClass = "com.vyn.sdk.utils.BadgeUtil";
    // Calls the static resetBadgeCount; an Android-side failure is only logged.
    static void ClearBadgeNumber();
    // Asks for the push registration of the platform (logged and counted for the running host).
    static void PushAutoInit();
    static int PushAutoInitCount();
};

}  // namespace Vyn
