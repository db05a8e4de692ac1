#include "integration/Script/Analytics/SLSConfig.h"

#include "host/storage/Folders.h"

namespace Qor {

namespace {
const Host::TypeRegistration kEventInfo = Host::RegisterType<SLSConfig::EventInfo>("Qor.SLSConfig.EventInfo")
                                              .Field("logstore", &SLSConfig::EventInfo::logstore)
                                              .Field("body", &SLSConfig::EventInfo::body);
}  // namespace

const Host::TypeRegistration SLSConfig::reflection_ =
    Host::RegisterType<SLSConfig>("Qor.SLSConfig")
        .Base<Host::DataAsset>()
        .Field("enabled", &SLSConfig::enabled)
        .Field("projectName", &SLSConfig::projectName)
        .Field("serviceAddr", &SLSConfig::serviceAddr)
        .Field("accessKeyID", &SLSConfig::accessKeyID)
        .Field("accessKey", &SLSConfig::accessKey)
        .Field("eventUserFte", &SLSConfig::eventUserFte)
        .Field("eventUserClick", &SLSConfig::eventUserClick)
        .Field("eventUserEvent", &SLSConfig::eventUserEvent)
        .Field("eventUserSetting", &SLSConfig::eventUserSetting)
        .Field("eventApplicationLog", &SLSConfig::eventApplicationLog)
        .Field("eventInGameMail", &SLSConfig::eventInGameMail)
        .Field("eventClientNetworkInfo", &SLSConfig::eventClientNetworkInfo)
        .Field("eventClientHttpRequest", &SLSConfig::eventClientHttpRequest)
        .Field("eventClientTcpConnect", &SLSConfig::eventClientTcpConnect)
        .Field("eventClientTcpDisconnect", &SLSConfig::eventClientTcpDisconnect)
        .Field("eventClientHeartbeatLatency", &SLSConfig::eventClientHeartbeatLatency)
        .Field("eventClientFps", &SLSConfig::eventClientFps);

std::string SLSConfig::CachedDataDir() {
    return Host::Folders::Persistent() + "/SLSCachedData";
}

}  // namespace Qor
