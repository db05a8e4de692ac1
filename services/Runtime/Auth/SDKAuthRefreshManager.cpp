// The periodic refresh of the account token and of the current character's authorization (above
// the gateway's requests and the timer service).
#include "services/Runtime/Auth/SDKAuthRefreshManager.h"

#include <memory>
#include <stdexcept>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/CredentialText.h"
#include "services/Runtime/Auth/ReplyValues.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Core/SDKGateway.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/SDKCore.h"

namespace Vyn {

namespace {

namespace RV = ReplyValues;
using CredentialText::Log;

struct Holder {
    explicit Holder(Host::EngineContext& /*engine*/) {}
    SDKAuthRefreshManager manager;
};
Host::EngineLocal<Holder> g_refresh;

std::string Scopes() {
    return Host::TextUtil::Join(",", SDKAuthImplement::DefaultScope());
}

}  // namespace

SDKAuthRefreshManager* SDKAuthRefreshManager::Instance() {
    Holder* holder = g_refresh.Get();
    return holder ? &holder->manager : nullptr;
}

void SDKAuthRefreshManager::Init() {
    try {
        const auto timers = Utils::TimerManager::Instance();
        if (!timers) throw std::runtime_error("no timer service");
        // The manager is looked up at each firing: the timer never holds it.
        const bool registered = timers->RegisterTimer(
            timerId, refreshInterval,
            [] {
                if (SDKAuthRefreshManager* manager = Instance()) manager->RefreshAccountToken();
            },
            -1, true);
        if (!registered) throw std::runtime_error("the timer was refused");
        isInit = true;
        Log(Host::Format("Auth refresh manager started, every {0} s", refreshInterval));
    } catch (...) {
        CredentialText::LogError("Exception init auth refresh manager." + Host::CaughtException::Current().message);
    }
}

void SDKAuthRefreshManager::Stop() {
    try {
        if (const auto timers = Utils::TimerManager::Instance()) timers->UnregisterTimer(timerId);
    } catch (...) {
    }
    isInit = false;
}

void SDKAuthRefreshManager::RefreshAccountToken() {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub || Host::TextUtil::IsNullOrWhiteSpace(hub->AccountToken())) {
        Log("Auth RefreshAccountToken...account token is empty, nothing to refresh.");
        return;
    }
    const std::string clientId = SDKAuthImplement::ClientID();
    const std::string scopes = Scopes();
    Log("Auth RefreshAccountToken...start request. service=Auth path=/refresh/token client_id=" + clientId +
        " scopes=" + scopes);
    auto params = std::make_shared<SDKCore::ParamMap>();
    (*params)["client_id"] = clientId;
    (*params)["scopes"] = scopes;
    SDKCore::VYNAccountRequest(
        Names::ServerName::Auth, "/refresh/token", SDKCore::Method::Get, std::move(params),
        [](bool success, const std::optional<std::string>& message, const std::optional<std::string>& content) {
            if (SDKAuthRefreshManager* manager = Instance())
                manager->RefreshAccountTokenCallback(success, message.value_or(""), content);
        });
}

void SDKAuthRefreshManager::RefreshAccountTokenCallback(bool success, const std::string& message,
                                                        const std::optional<std::string>& data) {
    if (!success) {
        Log("Auth RefreshAccountToken...request failed, message=" + message);
        return;
    }
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub) return;
    try {
        std::string error;
        const auto reply = RV::Parse(data.value_or(""), error);
        if (!reply || !reply->is_object()) throw std::invalid_argument("the reply is not a JSON object");
        const std::string jwt = RV::Text(*reply, "jwt");
        const std::string expireAt = RV::Text(*reply, "expire_at");
        // Both are read before either is stored: a bad expiry changes nothing.
        const std::int64_t expiry =
            Host::TextUtil::IsNullOrWhiteSpace(expireAt) ? 0 : RV::ToInt64(*RV::Find(*reply, "expire_at"));
        if (!Host::TextUtil::IsNullOrWhiteSpace(jwt)) hub->AuthResultInfo().jwt = jwt;
        if (!Host::TextUtil::IsNullOrWhiteSpace(expireAt)) hub->AuthResultInfo().expire_at = expiry;
        Log(Host::Format("Auth RefreshAccountToken...finished, expire_at={0}", hub->AuthResultInfo().expire_at));
    } catch (...) {
        Log("Auth RefreshAccountToken...reply unreadable: " + Host::CaughtException::Current().message);
        return;
    }
    RefreshCharacterToken();
}

void SDKAuthRefreshManager::RefreshCharacterToken() {
    V3SDKManager* hub = V3SDKManager::Instance();
    if (!hub || Host::TextUtil::IsNullOrWhiteSpace(hub->AccountToken())) {
        Log("Account token is empty!");
        return;
    }
    // The character token lives no longer than the account token it was issued with: every fresh
    // account token is followed by a fresh character authorization.
    Log(Host::Format("Account token expire_at {0}!", hub->AuthResultInfo().expire_at));
    const std::string characterId = hub->CharacterInfo().CharacterId;
    if (Host::TextUtil::IsNullOrWhiteSpace(characterId)) {
        Log("characterId is empty!");
        return;
    }
    Log("Auth RefreshCharacterToken...start CharacterAuthorize, characterId=" + characterId + " scope=" + Scopes());
    SDKGateway::CharacterAuthorize(
        characterId, Scopes(),
        [](bool success, const std::string& message, const Host::Any& data) {
            if (SDKAuthRefreshManager* manager = Instance())
                manager->RefreshCharacterTokenCallback(success, message, data);
        },
        false);
}

void SDKAuthRefreshManager::RefreshCharacterTokenCallback(bool success, const std::string& message,
                                                          const Host::Any& data) {
    Log(Host::Format("Auth RefreshCharacterToken...finished, success={0} message={1}", success, message));
    if (!success) return;
    const auto* text = Host::As<std::string>(data);
    std::string error;
    const auto reply = text ? RV::Parse(*text, error) : std::nullopt;
    // A reply without a character token is no refresh: the token held stays.
    if (!reply || !reply->is_object() || Host::TextUtil::IsNullOrWhiteSpace(RV::Text(*reply, "jwt"))) {
        Log("Auth RefreshCharacterToken...the reply carries no character token");
        return;
    }
    if (V3SDKManager* hub = V3SDKManager::Instance()) hub->GateWayResultInfo().SetGateway2Info(&*reply);
}

}  // namespace Vyn
