// Vyn::SDKPush: the client's push helpers. So far the badge reset at start-up, through the
// Android class com.vyn.sdk.utils.BadgeUtil. Main thread.
#pragma once

namespace Vyn {

class SDKPush {
public:
    static constexpr const char* kBadgeUtilClass = "com.vyn.sdk.utils.BadgeUtil";
    // Calls the static resetBadgeCount; an Android-side failure is only logged.
    static void ClearBadgeNumber();
};

}  // namespace Vyn
