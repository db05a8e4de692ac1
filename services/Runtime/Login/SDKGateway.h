// Vyn::SDKGateway: the gateway requests the rest of the client makes. So far the character
// heartbeat: a character-authorized form post to the gateway whose address the running host's
// services file gives. Main thread.
#pragma once

#include <string>

namespace Vyn {

class SDKGateway {
public:
    // Posts "locale_country" to "/character/heartbeat" with the character token as bearer;
    // a failure is logged, nothing is answered.
    static void SendHeartBeatLog(const std::string& countryCode);
};

}  // namespace Vyn
