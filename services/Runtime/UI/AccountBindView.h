// Vyn::AccountBindView: the services client's ready-made popup that binds the current account to
// a Google or Facebook account: the packaged template "Prefabs/AccountBind" with the buttons
// "google", "facebook" and "close". A press on a platform button binds with that platform, hides
// the popup and reports the result; "close" only hides it. Main thread.
#pragma once

#include <memory>

#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"

namespace Vyn {

class AccountBindView {
public:
    static constexpr const char* kTemplatePath = "Prefabs/AccountBind";

    // Shows a new popup (the newest is the one a result hides). Without the template the callback
    // gets (AUTH_UNKNOWN_ERROR, "Not Found AccountBind Prefab", "") at the next pump.
    static void Show(std::shared_ptr<const SDKAuthInitparameter> bindParameter, SDKAuth::AuthCallBack callback);

private:
    static void StartAccountBind(std::shared_ptr<const SDKAuthInitparameter> bindParameter,
                                 SDKAuth::AuthCallBack callback);
    static void Destroy();
};

}  // namespace Vyn
