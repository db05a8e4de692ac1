#include "integration/Script/Analytics/Records/Msg_Framework_bi_kinesis_pb_client.h"

#include <memory>

#include "integration/Script/Analytics/Records/AnalyticsRecords.h"
#include "integration/Script/Analytics/Records/MessageRegistry.h"

namespace {

template <typename T>
void Register(const char* fullName) {
    Qor::Proto::MessageRegistry::Register(fullName, [] { return std::make_unique<T>(); });
}

}  // namespace

void Msg_Framework_bi_kinesis_pb_client::Initlize() {
    Register<Qor::UserClick>("Qor.UserClick");
    Register<Qor::UserEvent>("Qor.UserEvent");
    Register<Qor::UserClientSetting>("Qor.UserClientSetting");
    Register<Qor::ClientApplicationLog>("Qor.ClientApplicationLog");
    Register<Qor::ClientNetworkInfo>("Qor.ClientNetworkInfo");
    Register<Qor::ClientHttpRequest>("Qor.ClientHttpRequest");
    Register<Qor::ClientTCPConnect>("Qor.ClientTCPConnect");
    Register<Qor::ClientTCPDisconnect>("Qor.ClientTCPDisconnect");
    Register<Qor::ClientHeartbeatLatency>("Qor.ClientHeartbeatLatency");
    Register<Qor::InGameMail>("Qor.InGameMail");
    Register<Qor::UserFte>("Qor.UserFte");
    Register<Qor::ClientFps>("Qor.ClientFps");
}

void Msg_Framework_bi_kinesis_pb_client::HotFix_Initlize() {
    Initlize();
}
