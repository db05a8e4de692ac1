#include "services/Runtime/Pay/StoreChannelSupport.h"

#include <exception>

#include "host/base/Base64.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "platform/android/JavaClass.h"
#include "platform/android/StandIns.h"
#include "services/Runtime/Core/SDKCore.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn::StoreChannel {

using nlohmann::ordered_json;

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

std::string Payload(const std::string& text) {
    return Host::Base64::Encode(text);
}

ordered_json ParseObject(const std::optional<std::string>& text) {
    // Store and pay-service texts are small; a deeper nesting than this is no purchase.
    constexpr int kMaxDepth = 64;
    if (!text || Host::Text::IsNullOrWhiteSpace(*text)) return nullptr;
    auto value = ordered_json::parse(
        *text, [](int depth, ordered_json::parse_event_t, ordered_json&) { return depth <= kMaxDepth; }, false);
    if (value.is_discarded() || !value.is_object()) return nullptr;
    return value;
}

std::optional<std::string> MemberText(const ordered_json& object, const std::string& key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    return Utils::ValueText(nlohmann::json(*it)).value_or("");
}

std::string SafeGetString(const ordered_json& object, const std::string& key) {
    return MemberText(object, key).value_or("");
}

std::string Dump(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::optional<std::string> ExtensionText(const Host::Any& extension) {
    if (const auto* text = Host::As<std::string>(extension)) return *text;
    if (const auto* text = Host::As<const char*>(extension); text && *text) return std::string(*text);
    return std::nullopt;
}

void PayServiceProductList(const std::string& name, const std::string& provider,
                           SDKPayV3Proxy::GetProductListCallBack callBack) {
    Log("VYN=>" + name + " To get productList");
    const std::string clientId = SDKCore::ClientId();
    if (Host::Text::IsNullOrWhiteSpace(clientId)) {
        Log("VYN=>" + name + " Fail get productList while clientId is null.");
        if (callBack) callBack(SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, "clientId is null", Host::Any());
        return;
    }
    SDKPayV3::GetBuyList(
        clientId, provider,
        [name, callBack](bool success, const std::string& message, const std::optional<std::string>& data) {
            std::optional<std::string> list;
            if (success && data) {
                const ordered_json reply = ParseObject(*data);
                const auto it = reply.is_object() ? reply.find("buy_list") : reply.end();
                if (reply.is_object() && it != reply.end() && !it->is_null()) list = Dump(*it);
            }
            Log("VYN=>" + name + " Got productList." + (success ? "True" : "False") + " " + message + " " +
                list.value_or("null"));
            if (!callBack) return;
            callBack(success ? SDKPayV3ErrorCode::IAS_SUCCESS : SDKPayV3ErrorCode::IAS_ERROR_UNKNOWN_ERROR, message,
                     list ? Host::Any(*list) : Host::Any());
        },
        "", "", "");
}

Platform::Android::JavaObject KeptActivity::Get() {
    std::lock_guard lock(mutex_);
    if (!activity_.IsNull()) return activity_;
    try {
        activity_ = Platform::Android::JavaClass(Platform::Android::kPlayerActivityClass)
                        .GetStatic<Platform::Android::JavaObject>("currentActivity");
    } catch (const std::exception&) {
        activity_ = {};
    }
    if (activity_.IsNull()) {
        if (engineLog_) {
            Host::Log::Warning(failure_);
        } else if (Utils::LogUtil* log = Utils::LogUtil::I()) {
            log->LogError(failure_);
        }
    }
    return activity_;
}

}  // namespace Vyn::StoreChannel
