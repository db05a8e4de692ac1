// Host::Testing::OAuthProvider: an OAuth 2.0 provider on 127.0.0.1 for desktop login tests. Its
// authorization page redirects (302) to the loopback address the request names, with a code and
// the request's state; its token endpoint trades a code once, only with the verifier whose S256
// challenge the authorization carried and the redirect it was issued for; its user info answers
// the bearer of a token it issued. Tests script a refusal of each step, a state that differs,
// a redirect without code, and read what was asked. Any thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/testing/LoopbackServer.h"

namespace Host::Testing {

class OAuthProvider {
public:
    struct User {
        std::string id = "oauth-user-1";
        std::string name = "Test Player";
        std::string givenName = "Test";
        std::string familyName = "Player";
        std::string email = "player@example.com";
        std::string picture = "https://example.com/player.png";
    };
    struct Script {
        // The redirect carries another state; or no code; or the provider's error.
        bool wrongState = false;
        bool noCode = false;
        std::optional<std::string> authorizeError = std::nullopt;
        // The token endpoint answers this body (status 400 for a JSON error) in place of tokens.
        std::optional<std::string> tokenBody = std::nullopt;
        // The client secret the token endpoint requires; none: a public client (none may be sent).
        std::optional<std::string> clientSecret = std::nullopt;
    };

    // `clientId` is the one client it knows.
    explicit OAuthProvider(std::string clientId);
    ~OAuthProvider();

    bool Start();
    std::string AuthorizationEndpoint() const { return server_.Url("/authorize"); }
    std::string TokenEndpoint() const { return server_.Url("/token"); }
    std::string UserInfoEndpoint() const { return server_.Url("/userinfo"); }

    void SetUser(User user);
    void SetScript(Script script);
    // The token requests' forms, in order (names and values).
    std::vector<std::map<std::string, std::string>> TokenRequests() const;

    // What a browser does with the login address: GET it and follow the provider's redirect with
    // a GET to the catcher. The redirect's address, or "" when the provider sent none.
    static std::string FollowLogin(const std::string& loginUrl);

private:
    struct Grant {
        std::string challenge;
        std::string redirectUri;
    };
    std::string clientId_;
    LoopbackServer server_;
    mutable std::mutex mutex_;
    User user_;
    Script script_;
    std::map<std::string, Grant> codes_;
    std::map<std::string, std::string> tokens_;  // access token -> user id
    std::vector<std::map<std::string, std::string>> tokenRequests_;
    int next_ = 1;
};

}  // namespace Host::Testing
