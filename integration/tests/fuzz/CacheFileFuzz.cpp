// A cache folder holding one file as a pipeline finds it at start: the first byte picks the
// file's name (well-formed for a type, or of the wrong shape), the rest is its content. The
// pipeline scans the folder and sends what it can read; the file is gone afterwards, whatever
// it held, and a record that was sent encodes to bytes that decode again.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/testing/FuzzHost.h"
#include "integration/Script/Analytics/RecordPipeline.h"
#include "integration/Script/Analytics/Records/MessageRegistry.h"
#include "integration/Script/Analytics/Records/Msg_Framework_bi_kinesis_pb_client.h"

namespace {

constexpr const char* kNames[] = {
    "FuzzRecord_1;0042-pb_user_event;bi_client_pb;UserEvent.bin",
    "FuzzRecord_2;0042-pb_client_fps;bi_client_pb;ClientFps.bin",
    "FuzzRecord_3;0042-pb_in_game_mail;bi_client_pb;InGameMail.bin",
    "FuzzRecord_4;0042-pb_user_click;bi_client_pb;UserClick.bin",
    "FuzzRecord_x;0042-pb_user_fte;bi_client_pb;UserFte.bin",
    "FuzzRecord_6;0042-pb_user_event;UserEvent.bin",
    "FuzzRecord_7;a;b;c;UserEvent.bin",
    "FuzzRecord_8;0042-pb_user_event;bi_client_pb;NoSuchRecord.bin",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto& host = Host::Testing::FuzzHost::Get();
    static const bool registered = (Msg_Framework_bi_kinesis_pb_client::Initlize(), true);
    (void)registered;
    const std::string dir = host.PersistentDir() + "/FuzzCachedData";
    const std::string name = kNames[data[0] % 8];
    Host::Testing::FuzzHost::WriteFile(dir + "/" + name, Host::Testing::FuzzText(data + 1, size - 1));

    Qor::RecordPipeline pipeline({.label = "Fuzz",
                                  .recordIdKey = "FuzzRecordId",
                                  .fileNameStart = "FuzzRecord_",
                                  .cacheDir = dir,
                                  .maxRunning = 5,
                                  .streamPoolName = "FuzzBaseStream"});
    pipeline.Start(
        [](const std::string&, const std::string&, const Qor::Proto::IMessage& msg,
           Qor::RecordPipeline::SendDone done) {
            std::string bytes;
            Qor::Proto::Writer writer(bytes);
            msg.Encode(writer);
            const auto again = Qor::Proto::MessageRegistry::Create(msg.TypeName());
            Qor::Proto::Reader reader(bytes);
            again->Decode(reader);
            done({true, {}});
        },
        false);
    if (pipeline.Tier(0).size() != 1) std::abort();
    pipeline.DeployCachedRecord(1.0f);
    if (pipeline.CurRunningRequestNum() != 0 || std::filesystem::exists(dir + "/" + name)) std::abort();
    return 0;
}
