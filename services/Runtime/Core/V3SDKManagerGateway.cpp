// The hub's gateway requests: the entrance as answered, the entrance read into its record, and the
// client configuration.
#include <exception>

#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Core/SDKGateway.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn {

namespace {
using sdkvyn::Runtime::Manager::EntranceResult;

void LogLine(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// Null when the answer holds something other than a string, which the callers treat as having no
// body.
const std::string* BodyText(const Host::Any& data) {
    return Host::As<std::string>(data);
}
}  // namespace

// The wrapper lets a caller pass no callback; the answer itself goes through unchanged.
void V3SDKManager::GetEntrance(EntranceCallBack entranceCallBack, const std::string& udid) {
    SDKGateway::GetEntrance(
        [entranceCallBack](bool success, const std::string& message, const Host::Any& data) {
            if (entranceCallBack) entranceCallBack(success, message, data);
        },
        udid);
}

// Turns the answer into a record through checks in order: transport failure, blank body, unusable
// JSON, an error reply, then the record. The first that fails decides the message.
void V3SDKManager::GetPackagedEntrance(EntranceResultCallback callback, const std::string& udid) {
    SDKGateway::GetEntrance(
        [callback](bool success, const std::string& message, const Host::Any& data) {
            const std::string* body = BodyText(data);
            LogLine(Host::Format("GetEntrance success={0} message={1} content={2}", success, message,
                                 body ? *body : std::string()));
            // Tested after the log line, so the answer is logged even when nobody waits for it.
            if (!callback) return;
            if (!success) {
                callback(false, message, std::nullopt);
                return;
            }
            try {
                if (!body || Host::TextUtil::IsNullOrWhiteSpace(*body)) {
                    callback(false, std::string("result is empty"), std::nullopt);
                    return;
                }
                const auto json = Utils::ReadReply(*body);
                // An empty object counts as unreadable too: both [] and {} end in "parse json
                // error".
                if (!json.is_object() || json.empty()) {
                    callback(false, std::string("parse json error"), std::nullopt);
                    return;
                }
                if (json.contains("error_code")) {
                    // A missing error_msg throws and is answered by the catch below, while one
                    // that is not a string gives a failure without a message.
                    const auto& text = json.at("error_msg");
                    callback(false, text.is_string() ? std::optional(text.get<std::string>()) : std::nullopt,
                             std::nullopt);
                    return;
                }
                auto record = EntranceResult::FromJson(json);
                callback(true, message, std::move(record));
            } catch (const std::exception& e) {
                // Exceptions from reading the reply or building the record become a failed answer
                // instead of leaving the gateway's callback.
                LogLine(std::string("get entrance cause exception, e=") + e.what());
                callback(false, std::string("get entrance cause exception, e=") + e.what(), std::nullopt);
            }
        },
        udid);
}

void V3SDKManager::GetClientConfig(const std::string& udid, ClientConfigCallBack callBack) {
    SDKGateway::GetClientConfig(udid, [callBack](bool success, const std::string& message, const Host::Any& data) {
        if (!callBack) return;
        const std::string* body = BodyText(data);
        // A request that failed on the way is a failure, whatever its body holds.
        if (!success) {
            callBack(false, message, std::nullopt);
            return;
        }
        if (!body) {
            callBack(false, "null content", std::nullopt);
            return;
        }
        if (Host::TextUtil::IsNullOrWhiteSpace(*body)) {
            callBack(false, "empty data", std::nullopt);
            return;
        }
        const auto json = Utils::ParseReply(*body);
        if (json.is_object() && json.contains("error_code")) {
            // The whole reply serves as the message, so the caller can read the error code and
            // text from it.
            callBack(false, *body, std::nullopt);
            return;
        }
        if (json.is_object()) {
            ClientConfig config;
            // Success needs all four keys. With config and s3_ak present but s3_sk null, the loop
            // stops at s3_sk, complete turns false and the answer is "null dic".
            bool complete = json.contains("config");
            for (const auto& [key, slot] : {std::pair{"s3_ak", &config.S3AK}, std::pair{"s3_sk", &config.S3SK},
                                            std::pair{"s3_session_token", &config.S3SessionToken}}) {
                const auto it = json.find(key);
                if (it == json.end() || it->is_null()) {
                    complete = false;
                    break;
                }
                *slot = Utils::ValueText(*it).value_or("");
            }
            if (complete) {
                // The value is kept as JSON text, not as a parsed object; a plain string value
                // keeps its quotes.
                config.Config = json.at("config").dump();
                callBack(true, message, config);
                return;
            }
        }
        // Reached by a reply that is not an object and by one that lacks a needed key.
        callBack(false, "null dic", std::nullopt);
    });
}

}  // namespace Vyn
