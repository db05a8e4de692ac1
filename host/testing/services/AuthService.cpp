// The auth service's account authorization (by channel user and password, or by refresh token),
// the guest registration, the account token refresh, the verification codes by SMS and e-mail with
// their checks, the account lookup, the revocation of an account's refresh tokens, and the
// anti-addiction service's real-name query. Each checks the fields it needs and its bearer token; a scripted refusal
// answers as the services do, a reply with "error_code" and "error_msg". Every account token issued also names the
// account at the gateway.
#include <nlohmann/json.hpp>

#include "host/base/Clock.h"
#include "host/net/IpAddress.h"
#include "host/testing/services/ServiceSet.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::json;

constexpr std::int64_t kTokenSeconds = 7200;

Reply JsonAnswer(const json& value, int status = 200) {
    return Reply{status, value.dump(), "application/json"};
}

std::int64_t Now() {
    return Host::Clock::UtcUnixMilliseconds() / 1000;
}

std::string Bearer(const RecordedRequest& request) {
    const std::string header = request.Header("Authorization").value_or("");
    return header.starts_with("Bearer ") ? header.substr(7) : std::string();
}

// A form field that must be sent; `filled`: and must not be empty.
std::string FormField(const RecordedRequest& request, std::string_view name, bool filled) {
    const auto value = FieldValue(request.form, name);
    if (!value || (filled && value->empty())) throw BadRequest("missing form field '" + std::string(name) + "'");
    return *value;
}

// The query's client id, which must be the form's when the form has one.
void RequireClientId(const RecordedRequest& request, bool inForm) {
    const auto query = request.Query("client_id");
    if (!query || query->empty()) throw BadRequest("missing query field 'client_id'");
    if (inForm && FormField(request, "client_id", true) != *query)
        throw BadRequest("the form's client_id is not the query's");
}

// The client id of a form request, in its query or its form.
void RequireAnyClientId(const RecordedRequest& request) {
    if (!request.Query("client_id") && !FieldValue(request.form, "client_id"))
        throw BadRequest("missing field 'client_id'");
}

const char* RefusalText(int code) {
    switch (code) {
        case 5005: return "account does not exist";
        case 5006: return "verification code does not match";
        case 6014: return "password is invalid";
        case 6018: return "refresh token is revoked";
        case 9006: return "device is banned";
        case 9011: return "account is banned";
        default: return "request refused";
    }
}

Reply Refusal(int code) {
    return JsonAnswer({{"error_code", code}, {"error_msg", RefusalText(code)}});
}

Reply Unauthorized() {
    return JsonAnswer({{"error_code", 401}, {"error_msg", "the bearer token is not known"}}, 401);
}

json AntiAddictionJson(const AuthAccount& account, bool withBaseTime) {
    const std::int64_t now = account.baseTimeUnix.value_or(Now());
    json anti = {{"status", account.certificationStatus},
                 {"is_adult", account.isAdult},
                 {"play_left_seconds", account.isAdult ? 0 : 3600},
                 {"play_end_at", account.isAdult ? 0 : now + 3600},
                 {"fail_count", 0},
                 {"is_holiday", account.isHoliday},
                 {"status_latest", account.certificationStatus},
                 {"is_play_allow_time", account.isPlayAllowTime.value_or(account.isAdult)}};
    if (withBaseTime) anti["base_time_unix"] = std::to_string(now);
    return anti;
}

}  // namespace

void ServiceSet::SetAuthAccount(AuthAccount account) {
    std::lock_guard lock(mutex_);
    if (account.accountId.empty()) account.accountId = std::to_string(nextAuth_++);
    authAccounts_[account.user] = std::move(account);
}

std::optional<AuthAccount> ServiceSet::AuthAccountOf(const std::string& user) const {
    std::lock_guard lock(mutex_);
    const auto it = authAccounts_.find(user);
    if (it == authAccounts_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> ServiceSet::LinkedAccountOf(const std::string& user) const {
    std::lock_guard lock(mutex_);
    const auto it = accountLinks_.find(user);
    if (it == accountLinks_.end()) return std::nullopt;
    return it->second;
}

int ServiceSet::CodesSentTo(const std::string& numberOrAddress) const {
    std::lock_guard lock(mutex_);
    const auto it = codesSent_.find(numberOrAddress);
    return it == codesSent_.end() ? 0 : it->second;
}

void ServiceSet::AddAuth(ServiceServer& server) {
    // The account of `user` with `password`, registered when unknown; its refusal, or 6014 for
    // another password. Under the set's lock.
    auto findOrRegister = [this](const std::string& user, const std::string& password, int& refusal) -> AuthAccount& {
        auto [it, added] = authAccounts_.try_emplace(user);
        AuthAccount& account = it->second;
        if (added) {
            account.user = user;
            account.accountId = std::to_string(nextAuth_++);
        }
        if (account.password.empty()) account.password = password;
        refusal = account.errorCode != 0 ? account.errorCode : (account.password != password ? 6014 : 0);
        return account;
    };
    // New tokens for the account: its account token names it at the gateway, with the characters
    // it had there under its last token.
    auto issue = [this](AuthAccount& account, bool revokeOld) {
        const std::string serial = std::to_string(nextAuth_++);
        const std::string jwt = "at-" + account.accountId + "-" + serial;
        const std::string refresh = "rt-" + account.accountId + "-" + serial;
        std::vector<GatewayCharacter> characters = account.characters;
        if (const auto last = lastAccountToken_.find(account.user); last != lastAccountToken_.end())
            if (const auto known = gatewayAccounts_.find(last->second); known != gatewayAccounts_.end())
                characters = known->second.characters;
        if (revokeOld) std::erase_if(refreshTokens_, [&](const auto& entry) { return entry.second == account.user; });
        accountTokens_[jwt] = account.user;
        lastAccountToken_[account.user] = jwt;
        refreshTokens_[refresh] = account.user;
        account.characters = characters;
        gatewayAccounts_[jwt] = {account.accountId, account.user, characters, "ct-" + account.accountId};
        return std::pair{jwt, refresh};
    };
    auto authorized = [](const AuthAccount& account, const std::pair<std::string, std::string>& tokens,
                         const std::string& scope) {
        json scopes = json::array();
        for (std::size_t start = 0; start <= scope.size();) {
            const std::size_t comma = std::min(scope.find(',', start), scope.size());
            if (comma > start) scopes.push_back(scope.substr(start, comma - start));
            start = comma + 1;
        }
        return JsonAnswer({{"jwt", tokens.first},
                           {"refresh_token", tokens.second},
                           {"account_id_str", account.accountId},
                           {"account_id", std::stoll(account.accountId)},
                           {"account_name", account.user},
                           {"ext_info", ""},
                           {"is_bind_phone_number", account.user.starts_with("phone:")},
                           {"allowed_scopes", scopes},
                           {"expire_at", Now() + kTokenSeconds},
                           {"is_cn_player", false},
                           {"session_id", "session-" + tokens.first},
                           {"anti_addiction_info", AntiAddictionJson(account, true)},
                           {"opened_services", json::array({"pay", "message"})},
                           {"server_time_now_unix", std::to_string(Now())}});
    };

    server.On("POST", "/authorize", [=, this](const RecordedRequest& request) {
        RequireClientId(request, true);
        const std::string scope = FormField(request, "scope", false);
        FormField(request, "device_id", true);
        FormField(request, "udid", false);
        // A binding's authorization of a second identity sends the client key in place of the
        // login road's country, bundle and refresh fields.
        const bool binding = FieldValue(request.form, "client_key").has_value();
        if (!binding) {
            FormField(request, "iso_country_code", false);
            FormField(request, "bundle_id", true);
        }
        const std::string revoke = binding ? "false" : FormField(request, "revoke_old_refresh_tokens", true);
        if (revoke != "true" && revoke != "false") throw BadRequest("revoke_old_refresh_tokens is not true or false");
        std::lock_guard lock(mutex_);
        if (const auto refresh = FieldValue(request.form, "refresh_token")) {
            const auto it = refreshTokens_.find(*refresh);
            if (it == refreshTokens_.end()) return Refusal(6018);
            AuthAccount& account = authAccounts_.at(it->second);
            if (account.errorCode != 0) return Refusal(account.errorCode);
            return authorized(account, issue(account, revoke == "true"), scope);
        }
        const std::string user = FormField(request, "user", true);
        if (user.find(':') == std::string::npos) throw BadRequest("the user is not channel:id");
        if (user == "openweixin:AUTH_BY_CODE") {
            // WeChat's code exchange: the account of the code's user, its tokens in "ext_info".
            const WechatUser wechat = WechatUserOfCodeLocked(FormField(request, "password", true));
            int refused = 0;
            AuthAccount& account = findOrRegister("openweixin:" + wechat.openId, wechat.accessToken, refused);
            if (account.errorCode != 0) return Refusal(account.errorCode);
            account.password = wechat.accessToken;
            Reply reply = authorized(account, issue(account, revoke == "true"), scope);
            json body = json::parse(reply.body);
            body["ext_info"] = wechat.extInfo ? *wechat.extInfo
                                              : json{{"access_token", wechat.accessToken},
                                                     {"refresh_token", wechat.refreshToken},
                                                     {"openid", wechat.openId}}
                                                    .dump();
            reply.body = body.dump();
            return reply;
        }
        int refusal = 0;
        AuthAccount& account = findOrRegister(user, FormField(request, "password", false), refusal);
        if (refusal != 0) return Refusal(refusal);
        return authorized(account, issue(account, revoke == "true"), scope);
    });

    server.On("POST", "/authorize/anonymous", [=, this](const RecordedRequest& request) {
        RequireClientId(request, true);
        for (const char* name : {"client_key", "device_id", "user", "password", "scope", "udid"})
            FormField(request, name, true);
        // A binding's authorization of a guest sends no bundle id.
        if (FieldValue(request.form, "bundle_id")) FormField(request, "bundle_id", true);
        std::lock_guard lock(mutex_);
        int refusal = 0;
        AuthAccount& account = findOrRegister("anonymous:" + FormField(request, "user", true),
                                              FormField(request, "password", true), refusal);
        if (refusal != 0) return Refusal(refusal);
        return authorized(account, issue(account, false), FormField(request, "scope", true));
    });

    // Links a second identity to the bearer's account; an identity linked already (to any
    // account) or the account's own answers 5000.
    server.On("POST", "/account_link", [this](const RecordedRequest& request) {
        if (!request.Query("client_id") && !FieldValue(request.form, "client_id"))
            throw BadRequest("missing field 'client_id'");
        if (FormField(request, "for_user", true) != "me") throw BadRequest("for_user is not 'me'");
        const std::string user = FormField(request, "user", true);
        if (user.find(':') == std::string::npos) throw BadRequest("the user is not channel:id");
        FormField(request, "password", true);
        FormField(request, "bound_sns", false);
        std::lock_guard lock(mutex_);
        const auto it = accountTokens_.find(Bearer(request));
        if (it == accountTokens_.end()) return Unauthorized();
        if (accountLinks_.count(user) || user == it->second)
            return JsonAnswer({{"error_code", "5000"}, {"error_msg", "the platform account is bound already"}});
        accountLinks_[user] = it->second;
        return JsonAnswer({{"success", "true"}});
    });

    // The verification codes: a bearer of an account token "sends" the set's code to a number or
    // an address. Its check answers the password of the code login's account ("phone:" or
    // "email:" and the number or address), registered with {"password": p} as the password the
    // client authorizes with; 5005 for a number or address that was sent no code, 5006 for
    // another code.
    const auto sendCode = [this](const RecordedRequest& request, const char* field, bool mail) {
        RequireAnyClientId(request);
        const std::string to = FormField(request, field, true);
        FormField(request, "game_name", false);
        if (mail) FormField(request, "language", false);
        std::lock_guard lock(mutex_);
        if (!accountTokens_.count(Bearer(request))) return Unauthorized();
        ++codesSent_[to];
        return JsonAnswer({{"success", true}});
    };
    const auto verifyCode = [this](const RecordedRequest& request, const char* field, const char* channel,
                                   const char* member) {
        RequireAnyClientId(request);
        const std::string to = FormField(request, field, true);
        const std::string code = FormField(request, "verification_code", true);
        std::lock_guard lock(mutex_);
        if (!accountTokens_.count(Bearer(request))) return Unauthorized();
        if (!codesSent_.count(to)) return Refusal(5005);
        if (code != settings_.verificationCode) return Refusal(5006);
        const std::string user = std::string(channel) + ":" + to;
        auto [kept, added] = codePasswords_.try_emplace(user, "code-pw-" + std::to_string(nextAuth_++));
        auto [it, registered] = authAccounts_.try_emplace(user);
        if (registered) {
            it->second.user = user;
            it->second.accountId = std::to_string(nextAuth_++);
        }
        it->second.password = json{{"password", kept->second}}.dump();
        return JsonAnswer({{"success", true}, {member, kept->second}});
    };
    server.On("POST", "/sms/verification/code",
              [sendCode](const RecordedRequest& request) { return sendCode(request, "phone_number", false); });
    server.On("POST", "/email/verification/code",
              [sendCode](const RecordedRequest& request) { return sendCode(request, "email", true); });
    server.On("POST", "/sms/verify/verification/code", [verifyCode](const RecordedRequest& request) {
        return verifyCode(request, "phone_number", "phone", "phone_password");
    });
    server.On("POST", "/email/verify/verification/code", [verifyCode](const RecordedRequest& request) {
        return verifyCode(request, "email", "email", "email_password");
    });

    // The identities of the bearer's account: its own user and every user linked to it, each as
    // {"user_type": channel, "user_name": id}.
    server.On("GET", "/account/find", [this](const RecordedRequest& request) {
        RequireClientId(request, false);
        const auto accountId = request.Query("account_id");
        if (!accountId || accountId->empty()) throw BadRequest("missing query field 'account_id'");
        std::lock_guard lock(mutex_);
        const auto it = accountTokens_.find(Bearer(request));
        if (it == accountTokens_.end()) return Unauthorized();
        const AuthAccount& account = authAccounts_.at(it->second);
        if (account.accountId != *accountId)
            return JsonAnswer({{"error_code", 403}, {"error_msg", "another account"}}, 403);
        json accounts = json::array();
        const auto add = [&accounts](const std::string& user) {
            const std::size_t colon = user.find(':');
            accounts.push_back({{"user_type", user.substr(0, colon)},
                                {"user_name", colon == std::string::npos ? user : user.substr(colon + 1)},
                                {"last_login", std::to_string(Now())},
                                {"create_time", std::to_string(Now())}});
        };
        add(account.user);
        for (const auto& [linked, owner] : accountLinks_)
            if (owner == account.user) add(linked);
        return JsonAnswer({{"accounts", accounts}, {"ext_info", json::object()}});
    });

    // Revokes every refresh token of the bearer's account.
    server.On("POST", "/account/refresh/token/all/revoke", [this](const RecordedRequest& request) {
        RequireAnyClientId(request);
        std::lock_guard lock(mutex_);
        const auto it = accountTokens_.find(Bearer(request));
        if (it == accountTokens_.end()) return Unauthorized();
        const std::string user = it->second;
        std::erase_if(refreshTokens_, [&](const auto& entry) { return entry.second == user; });
        return JsonAnswer({{"success", true}});
    });

    server.On("GET", "/refresh/token", [this](const RecordedRequest& request) {
        RequireClientId(request, false);
        if (!request.Query("scopes")) throw BadRequest("missing query field 'scopes'");
        std::lock_guard lock(mutex_);
        const auto it = accountTokens_.find(Bearer(request));
        if (it == accountTokens_.end()) return Unauthorized();
        AuthAccount& account = authAccounts_.at(it->second);
        if (account.errorCode != 0) return Refusal(account.errorCode);
        const std::string serial = std::to_string(nextAuth_++);
        const std::string jwt = "at-" + account.accountId + "-" + serial;
        accountTokens_[jwt] = account.user;
        lastAccountToken_[account.user] = jwt;
        GatewayAccount gateway = gatewayAccounts_[it->first];
        gatewayAccounts_[jwt] = std::move(gateway);
        return JsonAnswer({{"jwt", jwt}, {"expire_at", Now() + kTokenSeconds}});
    });
    // The country of a public address: "ZZ" (the code for an unknown region) for this machine's
    // own addresses, an "error_code" for anything that is no address.
    server.On("GET", "/ipinfo", [](const RecordedRequest& request) {
        RequireClientId(request, false);
        const std::string ip = request.Query("ip").value_or("");
        if (!Host::IpAddress::TryParse(ip)) return JsonAnswer({{"error_code", 400}, {"error_msg", "no address"}});
        return JsonAnswer({{"ip", ip}, {"country_code", ip.starts_with("127.") || ip == "::1" ? "ZZ" : ""}});
    });
}

void ServiceSet::AddAntiAddiction(ServiceServer& server) {
    server.On("GET", "/account/idcard/authentication", [this](const RecordedRequest& request) {
        RequireClientId(request, false);
        const auto accountId = request.Query("account_id");
        if (!accountId || accountId->empty()) throw BadRequest("missing query field 'account_id'");
        std::lock_guard lock(mutex_);
        const auto it = accountTokens_.find(Bearer(request));
        if (it == accountTokens_.end()) return Unauthorized();
        const AuthAccount& account = authAccounts_.at(it->second);
        if (account.accountId != *accountId)
            return JsonAnswer({{"error_code", 403}, {"error_msg", "another account"}}, 403);
        return JsonAnswer(AntiAddictionJson(account, true));
    });
    // The certification of the bearer's account with a real name and an ID-card number.
    server.On("POST", "/account/idcard/authentication", [this](const RecordedRequest& request) {
        RequireClientId(request, false);
        FormField(request, "id_name", true);
        const std::string number = FormField(request, "id_num", true);
        const std::string accountId = FormField(request, "account_id", true);
        std::lock_guard lock(mutex_);
        const auto it = accountTokens_.find(Bearer(request));
        if (it == accountTokens_.end()) return Unauthorized();
        AuthAccount& account = authAccounts_.at(it->second);
        if (account.accountId != accountId)
            return JsonAnswer({{"error_code", 403}, {"error_msg", "another account"}}, 403);
        if (account.certificationReply) {
            Reply reply;
            reply.body = *account.certificationReply;
            reply.contentType = "application/json";
            return reply;
        }
        if (number.size() != 18) return JsonAnswer({{"error_code", "1"}, {"error_msg", "id number invalid"}});
        account.certificationStatus = 0;
        json anti = AntiAddictionJson(account, false);
        anti["session_id"] = "session-" + accountId;
        return JsonAnswer(anti);
    });
}

void ServiceSet::ScriptWechatCode(const std::string& code, WechatUser user) {
    std::lock_guard lock(mutex_);
    wechatCodes_[code] = std::move(user);
}

WechatUser ServiceSet::WechatUserOfCodeLocked(const std::string& code) {
    auto [it, added] = wechatCodes_.try_emplace(code);
    if (added) {
        const std::string serial = std::to_string(nextAuth_++);
        it->second = {"wx-open-" + code, "wx-at-" + serial, "wx-rt-" + serial};
    }
    wechatRefresh_[it->second.refreshToken] = it->second.openId;
    return it->second;
}

std::string ServiceSet::WechatHost() const {
    return "127.0.0.1:" + std::to_string(Server("wechat").Port());
}

// WeChat's public OAuth refresh: a known refresh token gets new tokens (the old one is spent) and
// the account "openweixin:<openid>" takes the new access token as its password; an unknown one
// answers WeChat's error reply, which carries no tokens.
void ServiceSet::AddWechat(ServiceServer& server) {
    server.On("GET", "/sns/oauth2/refresh_token", [this](const RecordedRequest& request) {
        const auto appId = request.Query("appid");
        const auto grant = request.Query("grant_type");
        const auto refresh = request.Query("refresh_token");
        if (!appId || !grant || !refresh) throw BadRequest("missing query field");
        if (*grant != "refresh_token") throw BadRequest("grant_type is not refresh_token");
        std::lock_guard lock(mutex_);
        const auto it = wechatRefresh_.find(*refresh);
        if (it == wechatRefresh_.end()) return JsonAnswer({{"errcode", 40030}, {"errmsg", "invalid refresh_token"}});
        const std::string openId = it->second;
        wechatRefresh_.erase(it);
        const std::string serial = std::to_string(nextAuth_++);
        const std::string access = "wx-at-" + serial;
        const std::string next = "wx-rt-" + serial;
        wechatRefresh_[next] = openId;
        if (auto account = authAccounts_.find("openweixin:" + openId); account != authAccounts_.end())
            account->second.password = access;
        return JsonAnswer({{"access_token", access},
                           {"expires_in", kTokenSeconds},
                           {"refresh_token", next},
                           {"openid", openId},
                           {"scope", "snsapi_userinfo"}});
    });
}

}  // namespace Host::Testing::Services
