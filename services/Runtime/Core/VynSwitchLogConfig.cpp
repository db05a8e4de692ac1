// The log settings of the server switches: the key-event uploads, log collection, the log files the
// server asks for, the Android log listener and the WebSocket chat flag.
#include <stdexcept>

#include "host/base/Text.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Endpoints/PlainHttp.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {

// Whether a text switch says "true"; none when absent or null. Any other kind fails the pass.
std::optional<bool> TextSwitch(const nlohmann::json& dict, const char* key) {
    const auto it = dict.find(key);
    if (it == dict.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw std::invalid_argument(std::string("the switch ") + key + " is not a text");
    return Host::TextUtil::ToLowerAscii(it->get<std::string>()) == "true";
}

// One requested day; a field that is there must be a text.
Utils::UploadLogCacheData ReadRequest(const nlohmann::json& element) {
    if (!element.is_object()) throw std::invalid_argument("an upload request is not an object");
    const auto text = [&](const char* key) {
        const auto it = element.find(key);
        if (it == element.end() || it->is_null()) return std::string();
        if (!it->is_string())
            throw std::invalid_argument(std::string("the upload request's ") + key + " is not a text");
        return it->get<std::string>();
    };
    return {text("id"), text("date"), text("upload_url")};
}

}  // namespace

void VynSwitch::InitLogConfig(const nlohmann::json& dict) {
    const auto uploads = Utils::UploadLogUtil::Instance();
    if (const auto on = TextSwitch(dict, "enable_log"); on && uploads) uploads->IsEnableLog = *on;
    if (const auto on = TextSwitch(dict, "enable_batchlog"); on && uploads) uploads->IsEnableBatchLog = *on;
    if (const auto on = TextSwitch(dict, "enable_collectlog")) Utils::LogUtil::SetCollectLogEnable(*on);

    const nlohmann::json stored = switchDict();
    if (const auto it = stored.find("enable_upload_logcache"); it != stored.end() && !it->is_null()) {
        std::vector<Utils::UploadLogCacheData> list;
        const auto request = Utils::ParseReply(Utils::ValueText(*it).value_or(""));
        if (request.is_object())
            if (const auto data = request.find("data"); data != request.end() && data->is_array())
                for (const auto& element : *data) {
                    auto one = ReadRequest(element);
                    // A day file goes only where it is sent encrypted.
                    if (!PlainHttp::Permits(one.UploadURL)) {
                        if (auto* log = Utils::LogUtil::I())
                            log->LogError("Log file upload " + one.ID + " refused: its address is not https.");
                        continue;
                    }
                    list.push_back(std::move(one));
                }
        Utils::LogUtil::UploadLogCache(std::move(list));
    }
    Utils::LogUtil::AddNativeLog();
    Utils::GlobalUtil::Slots()->sIsWebsocketChat.Set(true);
}

}  // namespace Vyn
