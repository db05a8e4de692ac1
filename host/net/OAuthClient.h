// Host::OAuthFlow: one OAuth 2.0 authorization-code login of a public client with PKCE (S256)
// for desktops: the authorization address with a fresh verifier's challenge and a random state
// goes to a browser step, whose redirect must carry the same state and a code; the code is
// exchanged at the token endpoint (with the verifier, and the client secret only when one is
// configured) and the user info is read with the access token. The whole login is bounded by a
// time-out (10 minutes unless given). Main thread; the browser step may complete on any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/base/CancellationToken.h"
#include "host/base/EnumNames.h"
#include "host/routine/Task.h"

namespace Host {

struct OAuthProvider {
    std::string authorizationEndpoint;
    std::string tokenEndpoint;
    std::string userInfoEndpoint;
    std::string clientId;
    // Sent to the token endpoint only when not empty; never logged.
    std::string clientSecret;
    // Blank-separated scopes.
    std::string scope;
    // The redirect address told to the provider; empty: "http://localhost:<port>/".
    std::string redirectUri;
};

enum class BrowserStatus { Success, UserCanceled, UnknownError };
HOST_ENUM_NAMES(BrowserStatus, Success, UserCanceled, UnknownError);

struct BrowserResult {
    BrowserStatus status = BrowserStatus::UnknownError;
    // The full address the provider redirected to.
    std::string redirectUrl;
    std::string error;
};

// The browser step: opens the login address and catches the provider's redirect on the loopback
// port. Ends cancelled when the token fires first.
class IOAuthBrowser {
public:
    virtual ~IOAuthBrowser() = default;
    virtual Task<BrowserResult> StartAsync(std::string loginUrl, std::string redirectUrl, int port,
                                           std::string urlScheme, CancellationToken cancellation) = 0;
};

struct OAuthTokenResponse {
    std::string accessToken;
    std::string idToken;
    std::string refreshToken;
    std::string tokenType;
    std::optional<std::chrono::system_clock::time_point> expiresAt;
};

struct OAuthUserInfo {
    // "sub" or "id".
    std::string id;
    std::string name;
    std::string givenName;
    std::string familyName;
    std::string email;
    std::string picture;
    // The user info as the provider sent it.
    std::string json;
};

// A failed login: a refused or unreadable redirect, token or user-info answer. The message names
// what failed and never holds a code, token or secret.
class OAuthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OAuthFlowOptions {
    int port = 53682;
    std::chrono::seconds timeout{600};
};

class OAuthFlow {
public:
    OAuthFlow(OAuthProvider provider, std::shared_ptr<IOAuthBrowser> browser, std::string urlScheme,
              OAuthFlowOptions options = {});

    // The tokens; throws OAuthError on a failure and OperationCanceled when `cancellation` fires
    // or the time-out passes first.
    Task<OAuthTokenResponse> AuthenticateAsync(CancellationToken cancellation = {});
    // After AuthenticateAsync: the user info read with its access token; throws OAuthError.
    Task<OAuthUserInfo> GetUserInfoAsync();

    // The PKCE pieces: 32 random bytes as unpadded base64url; its SHA-256 likewise.
    static std::string NewCodeVerifier();
    static std::string CodeChallengeS256(const std::string& verifier);
    // 16 random bytes as unpadded base64url.
    static std::string NewState();
    // The value of `name` in the address's query, percent-decoded; none when absent.
    static std::optional<std::string> QueryValue(const std::string& url, const std::string& name);

    const OAuthProvider& Provider() const { return provider_; }
    std::string RedirectUri() const;

private:
    OAuthProvider provider_;
    std::shared_ptr<IOAuthBrowser> browser_;
    std::string urlScheme_;
    OAuthFlowOptions options_;
    std::optional<OAuthTokenResponse> tokens_;
};

}  // namespace Host
