// Qor::SLSConfig: the settings of the log-service pipeline, a packaged project settings asset
// ("SLSConfig"): whether it runs, the log project and the service's address (deployment values),
// and the log store of each analytics table. The access keys are kept for the asset's shape only:
// no request uses them, and the packaged asset leaves them empty. Main thread.
#pragma once

#include <string>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor {

class SLSConfig : public Settings::QorProjectSetting<SLSConfig> {
public:
    struct EventInfo {
        std::string logstore;
        std::string body = "body";
    };

    // The app's persistent folder + "/SLSCachedData".
    static std::string CachedDataDir();

    bool enabled = false;
    std::string projectName;
    // The service's host (and port); reached over https unless it is given as "http://host".
    std::string serviceAddr;
    std::string accessKeyID;
    std::string accessKey;
    EventInfo eventUserFte{"user_fte"};
    EventInfo eventUserClick{"user_click"};
    EventInfo eventUserEvent{"user_event"};
    EventInfo eventUserSetting{"user_client_setting"};
    EventInfo eventApplicationLog{"client_application_log"};
    EventInfo eventInGameMail{"in_game_mail"};
    EventInfo eventClientNetworkInfo{"client_network_info"};
    EventInfo eventClientHttpRequest{"client_http_request"};
    EventInfo eventClientTcpConnect{"client_tcp_connect"};
    EventInfo eventClientTcpDisconnect{"client_tcp_disconnect"};
    EventInfo eventClientHeartbeatLatency{"client_heartbeat_latency"};
    EventInfo eventClientFps{"client_fps"};

private:
    HOST_REFLECTED;
};

}  // namespace Qor
