// Vyn::SDKGateway: the gateway requests the rest of the client makes. So far the entrance and the
// client configuration, through the request helper; the character heartbeat: a
// character-authorized form post to the gateway whose address the running host's services file
// gives; and the signed key-event uploads to the collector, through the request helper. Main
// thread.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

    // One key-event record: texts in the order they are written.
    using LogRecord = std::vector<std::pair<std::string, std::string>>;
    // Posts {"action","code","msg","platform","common_param"} to the collector's "/sdklog/upload",
    // signed; the callback gets the transport's (success, message, reply body) at a pump. A
    // failure before sending is logged and not answered.
    static void UploadLogInfo(const std::string& action, const std::string& code, const std::string& msg,
                              const std::string& platform, const std::string& commonParam, GatewayCallback callback);
    // Posts the records as one JSON array to "/sdklog/batchupload", signed. Success only when the
    // transport succeeded and the reply is an object whose "success" reads true. A failure before
    // sending (no records among them) is logged and answered (false, why, "").
    static void UploadBatchLog(const std::vector<LogRecord>& logs, GatewayCallback callback);
    // A record as a compact JSON object, in its order.
    static std::string RecordJson(const LogRecord& record);
};

}  // namespace Vyn
