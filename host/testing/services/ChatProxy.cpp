#include "host/testing/services/ChatProxy.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "host/testing/services/Wire.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::ordered_json;

std::string Dump(const ordered_json& value) {
    return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The decoded value of `name` in the target's query; "" when absent.
std::string QueryValue(const std::string& target, const std::string& name) {
    const auto query = target.find('?');
    if (query == std::string::npos) return {};
    return FieldValue(ParseFormFields(std::string_view(target).substr(query + 1)), name).value_or("");
}

// A stanza as the proxy writes one; `result` null when none.
std::string Envelope(const std::string& type, const ordered_json& msgId, const ordered_json& result,
                     bool success = true) {
    return Dump(ordered_json{{"game_id", ""},
                             {"type", type},
                             {"msg_id", msgId},
                             {"content", nullptr},
                             {"result", result.is_null() ? ordered_json() : ordered_json(Dump(result))},
                             {"success", success},
                             {"err_code", 0},
                             {"err_msg", nullptr}});
}

// The inner record of a request's "content" (an object, else empty).
ordered_json Content(const ordered_json& stanza) {
    const auto it = stanza.find("content");
    if (it == stanza.end() || !it->is_string()) return ordered_json::object();
    ordered_json inner = ordered_json::parse(it->get<std::string>(), nullptr, false);
    return inner.is_object() ? inner : ordered_json::object();
}

}  // namespace

ChatProxy::ChatProxy(const TlsIdentity* tls, std::function<bool(const std::string& token)> acceptToken,
                     std::function<Reply(const RecordedRequest&)> plain)
    : acceptToken_(std::move(acceptToken)) {
    WebSocketServerSettings settings;
    settings.onPlainRequest = std::move(plain);
    settings.maxMessageBytes = 1u << 20;
    settings.checkHandshake = [this](const WebSocketConnectionRecord& request) {
        if (refuse_) return 503;
        const std::string bearer = request.Header("Authorization").value_or("");
        const std::string prefix = "Bearer ";
        const bool ok = bearer.rfind(prefix, 0) == 0 && bearer.size() > prefix.size() &&
                        (!acceptToken_ || acceptToken_(bearer.substr(prefix.size())));
        return ok ? 0 : 401;
    };
    settings.onOpen = [this](const WebSocketConnectionRecord& request) {
        if (!tellLogin_) return std::vector<std::string>{};
        const std::string jid = "gateway2|" + QueryValue(request.target, "client_id") + "|" +
                                QueryValue(request.target, "character_id") + "@" + kDomain + "/loopback";
        return std::vector<std::string>{Envelope("login", nullptr, ordered_json{{"jid", jid}})};
    };
    settings.onText = [this](const WebSocketConnectionRecord& request, const std::string& text) {
        return Answer(request, text);
    };
    server_ = std::make_unique<WebSocketServer>(tls, std::move(settings));
}

ChatProxy::~ChatProxy() {
    Stop();
}

bool ChatProxy::Start(int port) {
    return server_->Start(port);
}

void ChatProxy::Stop() {
    server_->Stop();
}

std::vector<std::string> ChatProxy::Answer(const WebSocketConnectionRecord& /*request*/, const std::string& text) {
    const ordered_json stanza = ordered_json::parse(text, nullptr, false);
    if (!stanza.is_object() || !stanza.contains("type") || !stanza["type"].is_string()) return {};
    const std::string type = stanza["type"].get<std::string>();
    const ordered_json id = stanza.value("msg_id", ordered_json());
    const ordered_json content = Content(stanza);
    const auto one = [&](const std::string& replyType, const ordered_json& result) {
        return std::vector<std::string>{Envelope(replyType, id, result)};
    };
    if (type == "ping") return answerPings_ ? one("ping", nullptr) : std::vector<std::string>{};
    if (type == "chat") return one("chat_ack", nullptr);
    if (type == "presence" || type == "unpresence")
        return one(type, {{"muc_jid", content.value("muc_jid", "")}, {"affiliation", "member"}});
    if (type == "muc_history" || type == "chat_reply")
        return one(type, {{"jid", content.value("jid", "")}, {"chat_record", ordered_json::array()}});
    if (type == "get_black_list") return one(type, {{"black_list", ordered_json::array()}});
    if (type == "get_topping_notice")
        return one(type, {{"muc_jid", content.value("muc_jid", "")}, {"exist", false}, {"body_content", nullptr},
                          {"bodytype", ""}});
    if (type == "get_receive_stranger_chat_message_switch") {
        std::lock_guard lock(mutex_);
        return one(type, {{"receive_stranger_chat_message", strangerSwitch_}});
    }
    if (type == "set_receive_stranger_chat_message_switch") {
        std::lock_guard lock(mutex_);
        if (content.contains("switch_value") && content["switch_value"].is_boolean())
            strangerSwitch_ = content["switch_value"].get<bool>();
        return one(type, nullptr);
    }
    if (type == "private_session") return one(type, {{"private_session_list", ordered_json::array()}});
    if (type == "sync_private_chat") return one(type, {{"chat_record", ordered_json::array()}, {"finished", true}});
    if (type == "add_black_list" || type == "remove_black_list" || type == "sync_private_session" ||
        type == "delete_private_session")
        return one(type, nullptr);
    return {};
}

void ChatProxy::PushNotify(const std::string& payloadJson) {
    server_->SendText(Envelope("notify", nullptr, ordered_json{{"from", kDomain}, {"body", payloadJson}}));
}

void ChatProxy::PushAnnouncement(const std::string& room, const std::string& payloadJson) {
    const ordered_json body = {{"dbid", "1"}, {"message_speaker", kDomain}, {"timestamp", 0}, {"body", payloadJson}};
    server_->SendText(Envelope("topping_notice_changed", nullptr,
                               ordered_json{{"muc_jid", room}, {"exist", true}, {"body_content", Dump(body)},
                                            {"bodytype", ""}}));
}

void ChatProxy::PushBinary(const std::string& bytes) {
    server_->SendBinary(bytes);
}

std::vector<std::string> ChatProxy::Received() const {
    std::vector<std::string> texts;
    for (const auto& connection : server_->Connections())
        for (const auto& message : connection.received)
            if (message.text) texts.push_back(message.data);
    return texts;
}

}  // namespace Host::Testing::Services
