#include "services/Runtime/Chat/UserStructs/WsChatMessage.h"

#include <array>
#include <exception>

#include "host/base/Json.h"
#include "host/base/Text.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKAppInfo.h"

namespace Vyn::Chat {

namespace {

using Wire::Json;
using Wire::OrderedJson;

// The names of 0..21, in value order.
constexpr std::array<const char*, 22> kNames = {"presence",
                                                "unpresence",
                                                "muc_history",
                                                "chat",
                                                "chat_ack",
                                                "chat_reply",
                                                "ping",
                                                "notify",
                                                "private_session",
                                                "get_black_list",
                                                "add_black_list",
                                                "remove_black_list",
                                                "get_topping_notice",
                                                "topping_notice_changed",
                                                "get_receive_stranger_chat_message_switch",
                                                "set_receive_stranger_chat_message_switch",
                                                "sync_private_session",
                                                "delete_private_session",
                                                "sync_private_chat",
                                                "clear_private_chat_notify",
                                                "clear_private_chat_notify_ack",
                                                "login"};

// A peeked member's text: a text as itself, null as "", anything else in its JSON form.
std::string PeekText(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "True" : "False";
    return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

WsChatMessageBase::WsChatMessageBase() {
    if (const auto app = SDKAppInfo::Current()) GameId = app->GameId;
}

std::string WsChatMessageBase::GetMessageNameWithType(WsChatMessageType type) {
    const auto value = static_cast<std::int32_t>(type);
    if (value < 0 || value >= static_cast<std::int32_t>(kNames.size())) return "unknown";
    return kNames[static_cast<std::size_t>(value)];
}

WsChatMessageType WsChatMessageBase::GetMessageTypeWithName(std::string_view name) {
    const std::string lower = Host::TextUtil::ToLowerInvariant(name);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (lower == kNames[i]) return static_cast<WsChatMessageType>(i);
    return WsChatMessageType::UnKnown;
}

std::pair<WsChatMessageType, std::string> WsChatMessageBase::GetMessageTypeWithJson(std::string_view text) {
    try {
        const auto json = Host::ParseJson(text, nullptr, Host::JsonLimits{Wire::kMaxBytes, Wire::kMaxDepth});
        if (!json || !json->is_object()) return {WsChatMessageType::UnKnown, {}};
        return {GetMessageTypeWithName(PeekText(*json, "type")), PeekText(*json, "msg_id")};
    } catch (const std::exception& e) {
        if (Utils::LogUtil* log = Utils::LogUtil::I())
            log->Log(std::string("WsChatMessage GetMessageTypeWithJson error ") + e.what());
        return {WsChatMessageType::UnKnown, {}};
    }
}

std::string WsChatMessageBase::Compose(OrderedJson content, OrderedJson result) const {
    OrderedJson out = OrderedJson::object();
    out["game_id"] = GameId;
    out["type"] = GetMessageNameWithType(Type);
    out["msg_id"] = Wire::Value(MessageId);
    out["content"] = std::move(content);
    out["result"] = std::move(result);
    out["success"] = Success;
    out["err_code"] = ErrorCode;
    out["err_msg"] = Wire::Value(ErrorMsg);
    return Wire::Dump(out);
}

Json WsChatMessageBase::ParseEnvelope(std::string_view text) {
    return Wire::ParseObject(text, "a chat envelope", true);
}

void WsChatMessageBase::ReadHead(const Json& json, bool nullAsEmpty) {
    const auto text = [&](const char* key, std::optional<std::string>& slot) {
        if (const Json* value = Wire::Find(json, key)) {
            slot = Wire::OptText(json, key);
            if (!slot && nullAsEmpty && value->is_null()) slot = std::string();
        }
    };
    if (Wire::Find(json, "game_id")) GameId = Wire::Text(json, "game_id");
    if (Wire::Find(json, "type")) {
        const auto name = Wire::OptText(json, "type");
        Type = GetMessageTypeWithName(name.value_or(std::string()));
    }
    text("msg_id", MessageId);
    Success = Wire::Bool(json, "success", Success);
    ErrorCode = Wire::Int32(json, "err_code", ErrorCode);
    text("err_msg", ErrorMsg);
}

}  // namespace Vyn::Chat
