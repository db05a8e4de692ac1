// A stored record as the pipelines read it back: the first byte picks the record type, the rest
// is decoded into it. Malformed input may only fail with DecodeError; a record that decodes
// encodes again to bytes that decode to the same record, and its text forms can be made.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/testing/FuzzHost.h"
#include "integration/Script/Analytics/Records/MessageRegistry.h"
#include "integration/Script/Analytics/Records/Msg_Framework_bi_kinesis_pb_client.h"

namespace {

constexpr const char* kTypes[] = {
    "UserClick",         "UserEvent",        "UserClientSetting",   "ClientApplicationLog",   "ClientNetworkInfo",
    "ClientHttpRequest", "ClientTCPConnect", "ClientTCPDisconnect", "ClientHeartbeatLatency", "InGameMail",
    "UserFte",           "ClientFps"};

std::string Encode(const Qor::Proto::IMessage& message) {
    std::string bytes;
    Qor::Proto::Writer writer(bytes);
    message.Encode(writer);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const bool registered = (Msg_Framework_bi_kinesis_pb_client::Initlize(), true);
    (void)registered;
    const auto record = Qor::Proto::MessageRegistry::Create(kTypes[data[0] % 12]);
    const std::string_view input = Host::Testing::FuzzText(data + 1, size - 1);
    try {
        Qor::Proto::Reader reader(input);
        record->Decode(reader);
    } catch (const Qor::Proto::DecodeError&) {
        return 0;
    }
    const std::string once = Encode(*record);
    const auto again = Qor::Proto::MessageRegistry::Create(record->TypeName());
    Qor::Proto::Reader reader(once);
    again->Decode(reader);
    if (Encode(*again) != once || again->ToString() != record->ToString()) std::abort();
    (void)record->ToQuery();
    return 0;
}
