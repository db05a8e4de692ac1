// Vyn::SDKAuthImplement: what the login side reads of the login facade's implementation so far: the
// init parameters it keeps per channel and the channel of the last successful init. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "services/Runtime/Auth/Login/Login.h"
#include "services/Runtime/Auth/SDKAuthInitparameter.h"

namespace Vyn {

class SDKAuthImplement {
public:
    // The parameters stored per channel (empty until the first init).
    static std::map<Login::Platform, std::shared_ptr<const SDKAuthInitparameter>> mInitializeed();
    // The parameter stored for `platform`; null when there is none.
    static std::shared_ptr<const SDKAuthInitparameter> GetPlatformInitParameter(Login::Platform platform);
    // The channel of the last successful init; Unknown before one.
    static Login::Platform CurrentPlatform();
};

}  // namespace Vyn
