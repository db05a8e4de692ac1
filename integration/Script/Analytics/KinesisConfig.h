// QorConfig::KinesisConfig: the settings of the stream pipeline. The identity pool id and the
// region are deployment values, read from the packaged settings asset ("KinesisConfig"); the
// rest is fixed. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"

namespace QorConfig {

class KinesisConfig : public Qor::Settings::QorProjectSetting<KinesisConfig> {
public:
    // One analytics table: its name, the stream it goes to and its event name ("pb_" + table).
    struct EventInfo {
        explicit EventInfo(std::string tableName)
            : TableName(std::move(tableName)), ParameterName("bi_client_pb"), EventName("pb_" + TableName) {}
        std::string TableName;
        std::string ParameterName;
        std::string EventName;
    };

    static constexpr std::int32_t GameCD = 1110;

    // The app's persistent folder + "/KinesisCachedData".
    static std::string KinesisCachedDataDir();
    // The identity pool id ("<region>:<GUID>"); "" while the asset is missing. Never logged.
    static std::string PoolId();
    // The region, or "<identity pool region>;<stream region>"; "" while the asset is missing.
    static std::string Region();

    static const EventInfo Event_UserFte;
    static const EventInfo Event_UserClick;
    static const EventInfo Event_UserEvent;
    static const EventInfo Event_UserSetting;
    static const EventInfo Event_Application_Log;
    static const EventInfo Event_InGameMail;
    static const EventInfo Event_ClientNetworkInfo;
    static const EventInfo Event_ClientHttpRequest;
    static const EventInfo Event_ClientTCPConnect;
    static const EventInfo Event_ClientTCPDisconnect;
    static const EventInfo Event_ClientHeartbeatLatency;
    static const EventInfo Event_ClientFps;

    // The asset's fields.
    std::string poolId;
    std::string region = "us-west-2";

private:
    HOST_REFLECTED;
};

}  // namespace QorConfig
