// Vyn::SDKAuth: the login facade. So far the least the transports read of it: the init parameter
// the login initialisation stored per channel, of which they take the Udid. Any thread.
#pragma once

#include <memory>
#include <string>

#include "services/Runtime/Login/Login.h"

namespace Vyn {

// A channel's init parameter.
struct SDKAuthInitparameter {
    std::string Udid;
};

class SDKAuth {
public:
    // The parameter stored for `platform` (Unknown: the current channel); null when there is none.
    static std::shared_ptr<const SDKAuthInitparameter> GetSDKAuthInitialedParameter(
        Login::Platform platform = Login::Platform::Unknown);
    // Stores the parameter of `platform`, which becomes the current channel (null forgets it).
    static void SetSDKAuthInitialedParameter(Login::Platform platform,
                                             std::shared_ptr<const SDKAuthInitparameter> parameter);
};

}  // namespace Vyn
