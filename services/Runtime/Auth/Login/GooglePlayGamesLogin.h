// Vyn::GooglePlayGamesLogin: the Google Play Games channel: its login asks the Android class for
// server-side access, then for the current player, and keeps the player id in mUserId and
// {"server_auth_code":"<code>"} in mToken, for the auth service to redeem. Its init arguments are a
// GooglePlayGamesLoginArgs ("id": the Play Games client id). One per running host, registered by
// BootstrapInit. Main thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/base/Any.h"
#include "host/base/Lifetime.h"
#include "services/Runtime/Auth/Login/AndroidGooglePlayGames.h"
#include "services/Runtime/Auth/Login/Login.h"

namespace Vyn {

// The Play Games init arguments: a map whose "id" holds the client id.
class GooglePlayGamesLoginArgs {
public:
    GooglePlayGamesLoginArgs() = default;
    explicit GooglePlayGamesLoginArgs(std::map<std::string, Host::Any> entries) : entries_(std::move(entries)) {}
    // Sets "id" (an empty text for none); returns the arguments for chaining.
    GooglePlayGamesLoginArgs& SetClientId(const std::optional<std::string>& clientId) {
        entries_["id"] = clientId.value_or("");
        return *this;
    }
    // The text of "id"; none when missing.
    std::optional<std::string> GetClientId() const {
        const auto it = entries_.find("id");
        if (it == entries_.end()) return std::nullopt;
        const auto* text = Host::As<std::string>(it->second);
        return text ? std::optional(*text) : std::nullopt;
    }
    const std::map<std::string, Host::Any>& Entries() const { return entries_; }

private:
    std::map<std::string, Host::Any> entries_;
};

class GooglePlayGamesLogin : public Login::Proxy {
public:
    static void BootstrapInit();

    std::string_view TypeName() const override { return "Vyn.GooglePlayGamesLogin"; }
    void Init(SDKLogin::LoginCallBack callBack, const std::optional<std::string>& config1,
              const std::optional<std::string>& config2, bool debugMode) override;
    void Login(SDKLogin::LoginCallBack callBack, bool force, const std::string& pers) override;
    // (OK, "", none); the class is not asked.
    void Logout(SDKLogin::LoginCallBack callBack) override;
    // Always (Error, "Not support refresh token.GooglePlayGamesLogin", "").
    void RefreshAccessToken(SDKLogin::LoginCallBack callBack, bool force) override;

    explicit GooglePlayGamesLogin(Login::Platform platform) : Proxy(platform) {}

    // The guard of this adapter: an answer bound to it (Host::Bind) does nothing once it has gone.
    Host::WeakGuard Lifeline() const { return _lifetime.Guard(); }

private:
    AndroidGooglePlayGames _androidGooglePlayGames;
    Host::Lifetime _lifetime;
};

}  // namespace Vyn
