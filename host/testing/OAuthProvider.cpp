/*
 * Plays the provider's side of an authorization code login with PKCE. The authorize route stores a
 * challenge and redirect under a new code, the token route checks the form against that grant and
 * swaps it for an access token, and the user info route accepts such tokens. Handlers run on
 * server threads, so the mutex guards the user, script, grants, tokens and recorded forms they
 * share with the test.
 */
#include "host/testing/OAuthProvider.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "host/base/Base64.h"

namespace Host::Testing {

namespace {

// Unpadded base64url of the SHA-256 digest, the form PKCE compares. The 32 bytes encode to 44
// characters, the last of them '=', which leaves 43.
std::string S256(const std::string& verifier) {
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(verifier.data(), verifier.size(), digest, &length, EVP_sha256(), nullptr);
    std::string text = Base64::Encode(ByteView(std::span<const std::uint8_t>(digest, length)));
    std::erase(text, '=');
    for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

void Json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

}  // namespace

OAuthProvider::OAuthProvider(std::string clientId) : clientId_(std::move(clientId)) {
    auto& routes = server_.Routes();
    routes.Get("/authorize", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string redirect = req.get_param_value("redirect_uri");
        // A bad request is answered directly with 400 and never redirected, since its redirect
        // address may itself be what failed the check.
        if (req.get_param_value("client_id") != clientId_ || req.get_param_value("response_type") != "code" ||
            req.get_param_value("code_challenge_method") != "S256" || req.get_param_value("code_challenge").empty() ||
            !(redirect.starts_with("http://localhost:") || redirect.starts_with("http://127.0.0.1:"))) {
            res.status = 400;
            res.set_content("bad authorization request", "text/plain");
            return;
        }
        std::lock_guard lock(mutex_);
        std::string state = req.get_param_value("state");
        if (script_.wrongState) state += "-other";
        std::string location = redirect + (redirect.find('?') == std::string::npos ? "?" : "&");
        // A scripted error wins over a missing code, and neither stores a grant.
        if (script_.authorizeError) {
            location += "error=" + *script_.authorizeError + "&state=" + state;
        } else if (script_.noCode) {
            location += "state=" + state;
        } else {
            // Codes and access tokens share one counter, so a first login gets "code-1" and then
            // "oauth-access-2".
            const std::string code = "code-" + std::to_string(next_++);
            codes_[code] = {req.get_param_value("code_challenge"), redirect};
            location += "code=" + code + "&state=" + state;
        }
        res.status = 302;
        res.set_header("Location", location);
    });
    routes.Post("/token", [this](const httplib::Request& req, httplib::Response& res) {
        std::map<std::string, std::string> form;
        // When a name is repeated, the last value wins.
        for (const auto& [name, value] : req.params) form[name] = value;
        std::lock_guard lock(mutex_);
        // Recorded before any check, so refused requests show up in TokenRequests too.
        tokenRequests_.push_back(form);
        // A scripted answer skips the checks and leaves the code unspent. The status depends only
        // on whether the text contains "error" in quotes.
        if (script_.tokenBody) {
            res.status = script_.tokenBody->find("\"error\"") != std::string::npos ? 400 : 200;
            res.set_content(*script_.tokenBody, "application/json");
            return;
        }
        const auto secret = form.find("client_secret");
        // With a scripted secret the form must carry exactly that one; without it, sending any
        // secret, even an empty one, is refused.
        if (script_.clientSecret ? secret == form.end() || secret->second != *script_.clientSecret
                                 : secret != form.end())
            return Json(res, 401, {{"error", "invalid_client"}});
        // A missing field reads as an empty string, which matches no stored code. The entry this
        // adds lands in the local form, not in the copy already recorded.
        const auto code = codes_.find(form["code"]);
        if (form["grant_type"] != "authorization_code" || form["client_id"] != clientId_ || code == codes_.end() ||
            code->second.redirectUri != form["redirect_uri"] || S256(form["code_verifier"]) != code->second.challenge)
            return Json(res, 400, {{"error", "invalid_grant"}});
        // Only a successful exchange spends the code: a second try gets invalid_grant, while a
        // failed one leaves it usable.
        codes_.erase(code);
        const std::string access = "oauth-access-" + std::to_string(next_++);
        tokens_[access] = user_.id;
        Json(res, 200,
             {{"access_token", access},
              {"id_token", "oauth-id-token-" + user_.id},
              {"token_type", "Bearer"},
              {"expires_in", 3600}});
    });
    routes.Get("/userinfo", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string header = req.get_header_value("Authorization");
        std::lock_guard lock(mutex_);
        // The token starts at index 7, just after "Bearer ".
        if (!header.starts_with("Bearer ") || !tokens_.count(header.substr(7)))
            return Json(res, 401, {{"error", "invalid_token"}});
        Json(res, 200,
             {{"sub", user_.id},
              {"name", user_.name},
              {"given_name", user_.givenName},
              {"family_name", user_.familyName},
              {"email", user_.email},
              {"picture", user_.picture}});
    });
}

OAuthProvider::~OAuthProvider() = default;

bool OAuthProvider::Start() {
    return server_.Start();
}

void OAuthProvider::SetUser(User user) {
    std::lock_guard lock(mutex_);
    user_ = std::move(user);
}

void OAuthProvider::SetScript(Script script) {
    // Replaces the whole script, so options left at their defaults are switched off again for
    // later requests.
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

std::vector<std::map<std::string, std::string>> OAuthProvider::TokenRequests() const {
    std::lock_guard lock(mutex_);
    return tokenRequests_;
}

std::string OAuthProvider::FollowLogin(const std::string& loginUrl) {
    // "http://127.0.0.1:<port>/authorize?..." : the scheme and authority, then the rest.
    const auto split = [](const std::string& url) {
        const std::size_t slash = url.find('/', url.find("//") + 2);
        return std::pair{url.substr(0, slash), slash == std::string::npos ? std::string("/") : url.substr(slash)};
    };
    const auto [origin, path] = split(loginUrl);
    httplib::Client provider(origin);
    // The redirect must stay unfollowed here, because its Location header is read below and
    // returned.
    provider.set_follow_location(false);
    provider.set_connection_timeout(10);
    provider.set_read_timeout(10);
    const auto answer = provider.Get(path);
    if (!answer || answer->status != 302) return {};
    const std::string location = answer->get_header_value("Location");
    auto [catcherOrigin, catcherPath] = split(location);
    httplib::Client catcher(catcherOrigin);
    catcher.set_connection_timeout(10);
    catcher.set_read_timeout(10);
    // The catcher's answer is ignored, so the address is returned even when nothing listens there.
    catcher.Get(catcherPath);
    return location;
}

}  // namespace Host::Testing
