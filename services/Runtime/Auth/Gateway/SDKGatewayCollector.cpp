// The gateway's key-event uploads to the collector: one signed POST each, through the request helper.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "services/Runtime/Core/SDKGateway.h"
#include "services/Runtime/Utils/CollectorServerUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/NetStats/UploadHelper.h"
#include "services/Runtime/Utils/SDKCore.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace Vyn {

namespace {

void LogError(const std::string& message) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(message);
}

std::string Compact(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The collector's address for `path` with the client id and a request id, then its signature.
std::string SignedUrl(const std::string& path, const std::string& body) {
    if (Utils::VynSettings::IsPlaceholder(Utils::GlobalUtil::Slots()->sLogSecretKey.Get()))
        throw std::runtime_error("the collector's signing key is the shipped placeholder (setting logSecretKey)");
    const std::string base = Names::SharedInstance().GetServerUrl(Names::ServerName::Collector);
    if (base.empty()) throw std::runtime_error("the collector has no address");
    const std::string url = *SDKCore::ProcessUrl(base + path + "?client_id=" + SDKCore::ClientId(), true);
    return url + "&sign=" + Utils::CollectorServerUtil::GenerateReqSign(url, std::nullopt, body);
}

void Send(const std::string& url, const std::string& body, SDKCore::RequestCallBack answer) {
    SDKCore::Post(url, Names::ServerName::Collector, std::optional<std::string>(body), std::move(answer),
                  {{"Content-Type", "application/json"}});
}

// The statistics upload reads its reply the same way; a reply without a readable "success" fails.
bool ReplySucceeded(const std::optional<std::string>& body) {
    try {
        return Utils::NetStats::UploadHelper::ReadSuccess(body.value_or(""));
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string SDKGateway::RecordJson(const LogRecord& record) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : record) object[key] = value;
    return Compact(object);
}

void SDKGateway::UploadLogInfo(const std::string& action, const std::string& code, const std::string& msg,
                               const std::string& platform, const std::string& commonParam, GatewayCallback callback) {
    try {
        const std::string body = Compact(
            {{"action", action}, {"code", code}, {"msg", msg}, {"platform", platform}, {"common_param", commonParam}});
        Send(SignedUrl("/sdklog/upload", body), body,
             [callback](bool success, const std::optional<std::string>& message,
                        const std::optional<std::string>& content) {
                 if (callback) callback(success, message.value_or(""), content.value_or(""));
             });
    } catch (...) {
        LogError(Host::Format("UploadLogInfo error. e={0}, action:{1}, code:{2}, msg:{3}, platform:{4}",
                              Host::CaughtException::Current().message, action, code, msg, platform));
    }
}

void SDKGateway::UploadBatchLog(const std::vector<LogRecord>& logs, GatewayCallback callback) {
    try {
        if (logs.empty()) throw std::invalid_argument("no logs to upload");
        std::string body = "[";
        for (const LogRecord& record : logs) {
            if (body.size() > 1) body += ',';
            body += RecordJson(record);
        }
        body += ']';
        Send(SignedUrl("/sdklog/batchupload", body), body,
             [callback](bool success, const std::optional<std::string>& message,
                        const std::optional<std::string>& content) {
                 if (callback) callback(success && ReplySucceeded(content), message.value_or(""), content.value_or(""));
             });
    } catch (...) {
        const std::string why = Host::CaughtException::Current().message;
        LogError("UploadBatchLog error. e=" + why);
        if (callback) callback(false, why, std::string());
    }
}

}  // namespace Vyn
