// The gateway's character requests of the scripted accounts: lists, creation, query-or-create,
// character authorize, extra information and heartbeat. Each checks its bearer token and the
// fields it needs; every request is kept by the server for reading back.
#include <nlohmann/json.hpp>

#include "host/base/Clock.h"
#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::json;

Reply JsonAnswer(const json& value, int status = 200) {
    return Reply{status, value.dump(), "application/json"};
}

std::string Bearer(const RecordedRequest& request) {
    const std::string header = request.Header("Authorization").value_or("");
    return header.starts_with("Bearer ") ? header.substr(7) : std::string();
}

std::string Field(const RecordedRequest& request, std::string_view name) {
    if (auto value = FieldValue(request.form, name)) return *value;
    return request.Query(name).value_or("");
}

json CharacterJson(const GatewayCharacter& character) {
    return {{"character_id", character.characterId},
            {"forbidden", "None"},
            {"icon", ""},
            {"icon_frame", ""},
            {"last_login", ""},
            {"level", character.level},
            {"meta_info", ""},
            {"nickname", character.nickname},
            {"power", "0"},
            {"server_id", character.serverId},
            {"title", ""},
            {"vip_level", "0"},
            {"login_count", 1}};
}

json CharactersJson(const GatewayAccount& account) {
    json list = json::array();
    for (const auto& character : account.characters) list.push_back(CharacterJson(character));
    return {{"characters", list}};
}

Reply Unauthorized() {
    return JsonAnswer({{"error_code", 401}, {"error_msg", "the bearer token is not known"}}, 401);
}

}  // namespace

void ServiceSet::SetGatewayAccount(const std::string& accountToken, GatewayAccount account) {
    std::lock_guard lock(mutex_);
    gatewayAccounts_[accountToken] = std::move(account);
}

std::optional<GatewayAccount> ServiceSet::GatewayAccountOf(const std::string& accountToken) const {
    std::lock_guard lock(mutex_);
    const auto it = gatewayAccounts_.find(accountToken);
    if (it == gatewayAccounts_.end()) return std::nullopt;
    return it->second;
}

void ServiceSet::AddGatewayCharacters(ServiceServer& server) {
    // Runs `answer` on the account of the request's bearer (or, for the bind list, its
    // "access_token"), under the set's lock; 401 for an unknown token.
    auto withAccount = [this](const RecordedRequest& request, bool tokenField, auto answer) {
        std::string token = Bearer(request);
        if (tokenField && token.empty()) token = Field(request, "access_token");
        std::lock_guard lock(mutex_);
        const auto it = gatewayAccounts_.find(token);
        return it == gatewayAccounts_.end() ? Unauthorized() : answer(it->second);
    };
    // The account whose character token the bearer is.
    auto withCharacter = [this](const RecordedRequest& request, auto answer) {
        const std::string token = Bearer(request);
        std::lock_guard lock(mutex_);
        for (auto& [accountToken, account] : gatewayAccounts_)
            if (!token.empty() && account.characterToken == token) return answer(account);
        return Unauthorized();
    };
    auto sameAccount = [](const RecordedRequest& request, const GatewayAccount& account) {
        const std::string id = Field(request, "account_id");
        const std::string name = Field(request, "account_name");
        if (id.empty() && name.empty()) throw BadRequest("account_id or account_name is required");
        return id.empty() ? name == account.accountName : id == account.accountId;
    };
    server.On("POST", "/characters", [=](const RecordedRequest& request) {
        return withAccount(request, true, [&](GatewayAccount& account) {
            if (!sameAccount(request, account)) return JsonAnswer({{"characters", json::array()}});
            return JsonAnswer(CharactersJson(account));
        });
    });
    server.On("POST", "/character/create", [=, this](const RecordedRequest& request) {
        if (Field(request, "server_id").empty()) throw BadRequest("server_id is required");
        return withAccount(request, false, [&](GatewayAccount& account) {
            if (Field(request, "account_id") != account.accountId)
                return JsonAnswer({{"error_code", 403}, {"error_msg", "another account"}}, 403);
            account.characters.push_back({"c" + std::to_string(nextCharacter_++), Field(request, "server_id"), "", "1"});
            return JsonAnswer(CharacterJson(account.characters.back()));
        });
    });
    server.On("GET", "/characters/query/or/create", [=, this](const RecordedRequest& request) {
        if (!request.Query("client_id")) throw BadRequest("client_id is required");
        return withAccount(request, false, [&](GatewayAccount& account) {
            if (account.characters.empty()) {
                const std::string serverId = request.Query("server_id").value_or("1");
                account.characters.push_back({"c" + std::to_string(nextCharacter_++), serverId, "", "1"});
            }
            return JsonAnswer(CharactersJson(account));
        });
    });
    server.On("POST", "/authorize/character", [=, this](const RecordedRequest& request) {
        return withAccount(request, false, [&](GatewayAccount& account) {
            const std::string id = Field(request, "current_character_id");
            bool known = id.empty();
            for (const auto& character : account.characters) known = known || character.characterId == id;
            if (!known) return JsonAnswer({{"error_code", 5003}, {"error_msg", "no such character"}}, 404);
            const std::string first = account.characters.empty() ? "" : account.characters.front().characterId;
            authorizedCharacters_[account.characterToken] = id.empty() ? first : id;
            const std::int64_t now = Host::Clock::UtcUnixMilliseconds() / 1000;
            json reply = {{"jwt", account.characterToken},
                          {"id_token", "id." + account.characterToken},
                          {"account_id", account.accountId},
                          {"expire_at", now + 3600},
                          {"device_token_duration", 1440}};
            if (Field(request, "need_character_ids") == "true") {
                json ids = json::array();
                for (const auto& character : account.characters) ids.push_back(character.characterId);
                reply["character_ids"] = ids;
            }
            return JsonAnswer(reply);
        });
    });
    server.On("POST", "/authorize/character/extrainfo", [=](const RecordedRequest& request) {
        if (!FieldValue(request.form, "extra_info")) throw BadRequest("extra_info is required");
        return withCharacter(request, [&](GatewayAccount&) { return JsonAnswer({{"success", true}}); });
    });
    server.On("POST", "/character/heartbeat", [=](const RecordedRequest& request) {
        return withCharacter(request, [&](GatewayAccount&) {
            return JsonAnswer({{"success", true}, {"server_time_now_unix", Host::Clock::UtcUnixMilliseconds() / 1000}});
        });
    });
}

}  // namespace Host::Testing::Services
