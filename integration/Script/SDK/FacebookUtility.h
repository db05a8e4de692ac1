// SDK::FacebookUtility: starts the social SDK once, after choosing which of its configured apps to
// use (the manifest's "facebookAppIndex" on Android). Main thread.
#pragma once

#include <functional>

namespace SDK {

class FacebookUtility {
public:
    // Starts the SDK with `onInitComplete`; when it already runs, calls `onInitComplete` at once.
    static void InitFacebook(std::function<void()> onInitComplete);
    // Selects app `index` of the SDK's settings; an index outside the list is logged and ignored.
    static void SelectAppIndex(int index);
};

}  // namespace SDK
