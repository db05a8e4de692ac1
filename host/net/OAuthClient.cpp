/*
 * Builds a browser login out of coroutines over WebRequest and keeps its tokens for the user-info
 * call that follows. AuthenticateAsync makes the verifier and state, hands the login address to
 * the browser step, checks the redirect, then trades the code for tokens through JsonAnswer.
 * GetUserInfoAsync needs tokens_ from a login that succeeded. Both read their answers through
 * ObjectOf, so HTTP failures, provider refusals and unreadable bodies all surface as OAuthError.
 */
#include "host/net/OAuthClient.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <utility>
#include <vector>

#include "host/base/Base64.h"
#include "host/base/OperationCanceled.h"
#include "host/net/WebRequest.h"
#include "host/routine/TaskWaits.h"

namespace Host {

namespace {

// Base64 first, then the padding goes and the two characters with a meaning in addresses are
// swapped: the bytes FB FF encode to "+/8=" and come out as "-_8".
std::string UrlSafe(const std::uint8_t* bytes, std::size_t count) {
    std::string text = Base64::Encode(ByteView(std::span<const std::uint8_t>(bytes, count)));
    std::erase(text, '=');
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

std::string RandomUrlSafe(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    // RAND_bytes reports success with 1 alone. Going on after another answer would send a verifier
    // or state made of the zeros the vector started with.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) throw OAuthError("no random bytes for the login");
    return UrlSafe(bytes.data(), bytes.size());
}

// Cancels `target` after `seconds` unless `stop` fires first.
Task<> CancelAfter(std::shared_ptr<CancellationSource> target, CancellationToken stop, float seconds) {
    // A cancelled wait means `stop` fired because the browser step is over, so there is nothing
    // left to cancel and the exception ends here.
    try {
        co_await DelayRealtime(seconds, stop);
        target->Cancel();
    } catch (const OperationCanceled&) {
    }
}

// An absent member and one of another type both give an empty string: {"id": 42} reads as "".
// Callers therefore test for empty alone.
std::string Member(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The JSON object of a finished request; throws OAuthError naming `what` otherwise.
nlohmann::json ObjectOf(const WebRequest& request, const char* what) {
    // With exceptions switched off, unparsable text gives a discarded value, which is no object
    // either; an HTML error page and a JSON array end in the same error below.
    auto body = nlohmann::json::parse(request.Text(), nullptr, false);
    if (!body.is_object())
        throw OAuthError(std::string(what) + " answered no JSON object (status " +
                         std::to_string(request.ResponseCode()) + ")");
    // Looked at before the status, so that the provider's own reason wins: a 400 with
    // {"error":"invalid_grant"} reports "refused: invalid_grant" and not just a failed request.
    if (body.contains("error")) {
        const auto& error = body["error"];
        const std::string text = error.is_string()   ? error.get<std::string>()
                                 : error.is_object() ? Member(error, "message")
                                                     : std::string("error");
        throw OAuthError(std::string(what) + " refused: " + text);
    }
    // Reached by a failed request whose JSON object holds no "error" member.
    if (!request.IsSuccess()) throw OAuthError(std::string(what) + " failed: " + request.Error());
    return body;
}

// Sends the request (with the bearer when given) and reads its answer's JSON object.
Task<nlohmann::json> JsonAnswer(std::shared_ptr<WebRequest> request, std::string bearer, const char* what) {
    if (!bearer.empty()) request->SetRequestHeader("Authorization", "Bearer " + bearer);
    request->SetRequestHeader("Accept", "application/json");
    // 1 << 20 is 1,048,576 bytes, far above what a token or user-info answer needs.
    request->SetMaxBodyBytes(1u << 20);
    request->Send();
    Task<> done = WaitForAsync(request);
    co_await done;
    co_return ObjectOf(*request, what);
}

}  // namespace

OAuthFlow::OAuthFlow(OAuthProvider provider, std::shared_ptr<IOAuthBrowser> browser, std::string urlScheme,
                     OAuthFlowOptions options)
    : provider_(std::move(provider)),
      browser_(std::move(browser)),
      urlScheme_(std::move(urlScheme)),
      options_(options) {}

std::string OAuthFlow::NewCodeVerifier() {
    // 32 bytes become 43 characters without padding, the shortest verifier PKCE allows; fewer
    // bytes would break that minimum.
    return RandomUrlSafe(32);
}

std::string OAuthFlow::NewState() {
    return RandomUrlSafe(16);
}

std::string OAuthFlow::CodeChallengeS256(const std::string& verifier) {
    std::uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The hash runs over the verifier's text, not over the random bytes behind it, since the token
    // endpoint sees just the text. `length` comes back as 32, so the challenge has 43 characters
    // too.
    if (EVP_Digest(verifier.data(), verifier.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw OAuthError("the code challenge could not be computed");
    return UrlSafe(digest, length);
}

std::optional<std::string> OAuthFlow::QueryValue(const std::string& url, const std::string& name) {
    const std::size_t question = url.find('?');
    if (question == std::string::npos) return std::nullopt;
    std::string query = url.substr(question + 1);
    query = query.substr(0, query.find('#'));
    for (std::size_t start = 0; start <= query.size();) {
        // Without a further '&' the pair runs to the end and `start` becomes size + 1, which ends
        // the loop.
        const std::size_t amp = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, amp - start);
        const std::size_t equals = pair.find('=');
        // A name without '=' gives an empty value, which differs from none: the name was there.
        if (WebRequest::UnescapeFormText(pair.substr(0, equals)) == name)
            return equals == std::string::npos ? std::string() : WebRequest::UnescapeFormText(pair.substr(equals + 1));
        start = amp + 1;
    }
    return std::nullopt;
}

std::string OAuthFlow::RedirectUri() const {
    return provider_.redirectUri.empty() ? "http://localhost:" + std::to_string(options_.port) + "/"
                                         : provider_.redirectUri;
}

Task<OAuthTokenResponse> OAuthFlow::AuthenticateAsync(CancellationToken cancellation) {
    // Forgets an earlier login first, so that a failed retry does not leave GetUserInfoAsync
    // reading with the old token.
    tokens_.reset();
    if (!browser_) throw OAuthError("no browser for the login");
    const std::string verifier = NewCodeVerifier();
    const std::string state = NewState();
    const std::string redirect = RedirectUri();
    const auto escape = [](const std::string& text) { return WebRequest::EscapeFormText(text); };
    // An endpoint that already has a query is extended with '&'. Every value that varies is
    // escaped, since a scope holds blanks and the redirect holds ':' and '/'.
    const std::string loginUrl =
        provider_.authorizationEndpoint + (provider_.authorizationEndpoint.find('?') == std::string::npos ? "?" : "&") +
        "response_type=code&client_id=" + escape(provider_.clientId) + "&redirect_uri=" + escape(redirect) +
        "&scope=" + escape(provider_.scope) + "&state=" + escape(state) +
        "&code_challenge=" + escape(CodeChallengeS256(verifier)) + "&code_challenge_method=S256";

    // The caller's cancellation and the time-out both end the browser step.
    auto cancel = std::make_shared<CancellationSource>();
    // The callback shares ownership of `cancel`, so it stays valid even if it is called after this
    // coroutine has ended.
    cancellation.Register([cancel] { cancel->Cancel(); });
    CancellationSource done;
    CancelAfter(cancel, done.Token(), static_cast<float>(options_.timeout.count())).Forget();
    Task<BrowserResult> step = browser_->StartAsync(loginUrl, redirect, options_.port, urlScheme_, cancel->Token());
    BrowserResult result;
    try {
        result = co_await step;
    } catch (...) {
        // Both ways out of the step stop the timer; otherwise it would wait out the rest of the
        // time-out for a login that is over.
        done.Cancel();
        throw;
    }
    done.Cancel();
    if (result.status == BrowserStatus::UserCanceled) throw OAuthError("the login was cancelled in the browser");
    if (result.status != BrowserStatus::Success)
        throw OAuthError("the browser step failed: " + (result.error.empty() ? "unknown error" : result.error));
    // Checked before "error" and "code" are read, so a redirect that does not belong to this login
    // cannot decide its outcome. A missing state compares unequal and is refused as well.
    if (QueryValue(result.redirectUrl, "state") != state) throw OAuthError("the redirect's state does not match");
    if (const auto error = QueryValue(result.redirectUrl, "error")) throw OAuthError("the provider refused: " + *error);
    const auto code = QueryValue(result.redirectUrl, "code");
    if (!code || code->empty()) throw OAuthError("the redirect carries no authorization code");

    // The redirect address is the same string the login address carried, because providers compare
    // the two. The verifier leaves the device here for the first time; until now just its hash was
    // sent.
    WebHeaders form = {{"grant_type", "authorization_code"},
                       {"code", *code},
                       {"redirect_uri", redirect},
                       {"client_id", provider_.clientId},
                       {"code_verifier", verifier}};
    if (!provider_.clientSecret.empty()) form.emplace_back("client_secret", provider_.clientSecret);
    Task<nlohmann::json> exchanged =
        JsonAnswer(WebRequest::PostForm(provider_.tokenEndpoint, form), "", "the token endpoint");
    const nlohmann::json body = co_await exchanged;
    OAuthTokenResponse tokens;
    tokens.accessToken = Member(body, "access_token");
    tokens.idToken = Member(body, "id_token");
    tokens.refreshToken = Member(body, "refresh_token");
    tokens.tokenType = Member(body, "token_type");
    if (tokens.accessToken.empty()) throw OAuthError("the token endpoint answered no access token");
    // Turns a lifetime into a point in time: 3600 becomes one hour from now. A missing or
    // non-numeric value leaves expiresAt empty.
    if (const auto it = body.find("expires_in"); it != body.end() && it->is_number())
        tokens.expiresAt = std::chrono::system_clock::now() + std::chrono::seconds(it->get<std::int64_t>());
    // Stored after the checks above, so tokens_ holds a value only with a non-empty access token.
    tokens_ = tokens;
    co_return tokens;
}

Task<OAuthUserInfo> OAuthFlow::GetUserInfoAsync() {
    if (!tokens_) throw OAuthError("no login to read the user info of");
    Task<nlohmann::json> answered =
        JsonAnswer(WebRequest::Get(provider_.userInfoEndpoint), tokens_->accessToken, "the user info endpoint");
    const nlohmann::json body = co_await answered;
    OAuthUserInfo info;
    info.id = Member(body, "sub");
    // Falls back to "id" for providers that do not use OpenID Connect's "sub"; the names below
    // fall back in the same way. Only the user's id is required, the other fields may stay empty.
    if (info.id.empty()) info.id = Member(body, "id");
    if (info.id.empty()) throw OAuthError("the user info names no user");
    info.name = Member(body, "name");
    info.givenName = Member(body, "given_name");
    if (info.givenName.empty()) info.givenName = Member(body, "first_name");
    info.familyName = Member(body, "family_name");
    if (info.familyName.empty()) info.familyName = Member(body, "last_name");
    info.email = Member(body, "email");
    // Takes a plain address or the nested form {"picture":{"data":{"url":"..."}}}; other shapes
    // leave the picture empty.
    if (const auto it = body.find("picture"); it != body.end()) {
        if (it->is_string())
            info.picture = it->get<std::string>();
        else if (it->is_object() && it->contains("data") && (*it)["data"].is_object())
            info.picture = Member((*it)["data"], "url");
    }
    // Written anew from the parsed object, so the members and values are the provider's but its
    // spacing and member order are not kept.
    info.json = body.dump();
    co_return info;
}

}  // namespace Host
