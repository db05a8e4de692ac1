// Vyn::SDKGateway: the gateway requests the rest of the client makes. So far the entrance and the
// client configuration, through the request helper, and the character heartbeat: a
// character-authorized form post to the gateway whose address the running host's services file
// gives. Main thread.
#pragma once

#include <functional>
#include <string>

#include "host/base/Any.h"

namespace Vyn {

class SDKGateway {
public:
    // (success, message, the reply body as a text; none without one).
    using GatewayCallback = std::function<void(bool success, const std::string& message, const Host::Any& data)>;

    // GET "/entrance" with the client id, the bundle id and, when not blank, the udid as header.
    static void GetEntrance(GatewayCallback callback, const std::string& udid);
    // GET "/client/config" with the client id and the udid.
    static void GetClientConfig(const std::string& udid, GatewayCallback callback);

    // Posts "locale_country" to "/character/heartbeat" with the character token as bearer;
    // a failure is logged, nothing is answered.
    static void SendHeartBeatLog(const std::string& countryCode);
};

}  // namespace Vyn
