#include "services/Runtime/Chat/ChatClient.h"

#include <charconv>
#include <cstdint>
#include <utility>

#include "services/Runtime/Chat/Core/ConnectionMgr.h"
#include "services/Runtime/Chat/Core/HeartBeat.h"
#include "services/Runtime/Chat/GlobalValues.h"
#include "services/Runtime/Chat/WsChatManager.h"
#include "services/Runtime/Core/Names.h"
#include "services/Runtime/Core/SDKAppInfo.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::Chat {

namespace {

void Log(const std::string& line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(line);
}

// The text of a member as the discovery entry holds it: a text as itself, a number in digits.
std::optional<std::string> MemberText(const nlohmann::ordered_json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return std::string();
}

// A decimal 32-bit integer, with an optional sign and nothing else.
std::optional<int> DecimalInt32(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    std::int32_t value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

bool ChatClient::ChatOpened() {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (hub && hub->ServiceStatus().ChatServiceOpened) return true;
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogWarning(kChatClosed);
    return false;
}

ChatClient::ChatClient(std::shared_ptr<IChatClientHandler> handler, std::string savePath,
                       bool /*enableChatInternalLog*/, bool autoReconnect, int heartbeat, int longterm) {
    if (!ChatOpened()) return;
    if (WsChatManager* manager = WsChatManager::Instance())
        manager->Init(std::move(handler), std::move(savePath), heartbeat, longterm, autoReconnect);
}

void ChatClient::Login(int loginTime) {
    const auto refuse = [](const char* why) { GlobalValues::chatClientHandler().OnLogin(false, why); };
    if (!ChatOpened()) return refuse(kChatClosed);
    const auto endpoint = Names::SharedInstance().GetChatServer();
    const auto host = endpoint ? MemberText(*endpoint, "host") : std::nullopt;
    const auto portText = endpoint ? MemberText(*endpoint, "https_port") : std::nullopt;
    const auto port = portText ? DecimalInt32(*portText) : std::nullopt;
    if (!host || !port) return refuse("serverurl error");
    const auto app = SDKAppInfo::Current();
    if (!app || app->GameId.empty()) return refuse("gameid error");
    V3SDKManager* hub = V3SDKManager::Instance();
    const std::string characterId = hub ? hub->CharacterInfo().CharacterId : std::string();
    if (characterId.empty()) return refuse("characterId error");
    const auto slots = Utils::GlobalUtil::Slots();
    const std::string password = slots ? slots->sCharacterJwtToken.Get() : std::string();
    if (password.empty()) return refuse("password error");
    Log("websocket login");
    const bool hostIsText = endpoint->at("host").is_string();
    if (WsChatManager* manager = WsChatManager::Instance())
        manager->Login(app->GameId + ":" + app->GameVersion, characterId, password, hostIsText ? *host : std::string(),
                       *port, loginTime);
}

void ChatClient::ReConnect() {
    if (!ChatOpened()) {
        GlobalValues::chatClientHandler().OnReLogin(false, kChatClosed);
        return;
    }
    if (WsChatManager* manager = WsChatManager::Instance())
        manager->Connect(ConnectionMgr::ReconnectType::None, true, true);
}

void ChatClient::Disconnect() {
    if (WsChatManager* manager = WsChatManager::Instance()) manager->Disconnect();
}

bool ChatClient::IsOnline() const {
    const ConnectionMgr* connection = ConnectionMgr::Instance();
    return connection && connection->IsOnline;
}

void ChatClient::SetSessionCacheEnable(bool enable) {
    if (WsChatManager* manager = WsChatManager::Instance()) manager->sessionCacheEnable = enable;
}

void ChatClient::QuitChat() {
    Disconnect();
    if (ConnectionMgr* connection = ConnectionMgr::Instance()) {
        connection->StopReconnect();
        // A quit client watches the network no longer, so a change cannot log it in again.
        connection->StopNetCheck();
        connection->StopNetDoubleCheck();
    }
    if (HeartBeat* beat = HeartBeat::Instance()) {
        beat->SetChatActive(false);
        beat->StopHeartBeat();
    }
}

}  // namespace Vyn::Chat
