/*
 * Registers the settings type for reflection, builds the event constants from their table names,
 * and answers the pool id and the region by looking the settings asset up on every call.
 */
#include "integration/Script/Analytics/KinesisConfig.h"

#include "common/Runtime/Settings/ProjectSettings.h"
#include "host/storage/Folders.h"

namespace QorConfig {

// The quoted field names stand apart from the C++ members: renaming a member leaves its registered
// name as it is.
const Host::TypeRegistration KinesisConfig::reflection_ = Host::RegisterType<KinesisConfig>("QorConfig.KinesisConfig")
                                                              .Base<Host::DataAsset>()
                                                              .Field("poolId", &KinesisConfig::poolId)
                                                              .Field("region", &KinesisConfig::region);

// The table name decides the rest: "user_fte" gives the event name "pb_user_fte" and the stream
// "bi_client_pb". These are built during static initialisation, so a static initialiser in another
// file cannot rely on them.
const KinesisConfig::EventInfo KinesisConfig::Event_UserFte("user_fte");
const KinesisConfig::EventInfo KinesisConfig::Event_UserClick("user_click");
const KinesisConfig::EventInfo KinesisConfig::Event_UserEvent("user_event");
const KinesisConfig::EventInfo KinesisConfig::Event_UserSetting("user_client_setting");
const KinesisConfig::EventInfo KinesisConfig::Event_Application_Log("client_application_log");
const KinesisConfig::EventInfo KinesisConfig::Event_InGameMail("in_game_mail");
const KinesisConfig::EventInfo KinesisConfig::Event_ClientNetworkInfo("client_network_info");
const KinesisConfig::EventInfo KinesisConfig::Event_ClientHttpRequest("client_http_request");
const KinesisConfig::EventInfo KinesisConfig::Event_ClientTCPConnect("client_tcp_connect");
const KinesisConfig::EventInfo KinesisConfig::Event_ClientTCPDisconnect("client_tcp_disconnect");
const KinesisConfig::EventInfo KinesisConfig::Event_ClientHeartbeatLatency("client_heartbeat_latency");
const KinesisConfig::EventInfo KinesisConfig::Event_ClientFps("client_fps");

std::string KinesisConfig::KinesisCachedDataDir() {
    return Host::Folders::Persistent() + "/KinesisCachedData";
}

std::string KinesisConfig::PoolId() {
    const auto& settings = Qor::Settings::ProjectSettings::Get<KinesisConfig>();
    return settings ? settings->poolId : std::string();
}

// Without the asset this is "", not the member's default "us-west-2", which exists only inside a
// settings object.
std::string KinesisConfig::Region() {
    const auto& settings = Qor::Settings::ProjectSettings::Get<KinesisConfig>();
    return settings ? settings->region : std::string();
}

}  // namespace QorConfig
