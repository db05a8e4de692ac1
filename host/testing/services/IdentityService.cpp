// The identity service's guest identities of an identity pool and their temporary credentials, and
// the stream's check that a put is signed (signature version 4) with credentials it issued, still
// good, for the stream service in the set's stream region, at a time near the set's clock.
#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "host/base/Clock.h"
#include "host/testing/services/ServiceSet.h"
#include "host/testing/services/StreamSigning.h"

namespace Host::Testing::Services {

namespace {

using nlohmann::json;

// A signature this far from the server's clock is refused.
constexpr std::int64_t kClockSkewMilliseconds = 5 * 60 * 1000;

Reply Refusal(int status, const std::string& type, const std::string& message) {
    return Reply{status, json{{"__type", type}, {"message", message}}.dump(), "application/x-amz-json-1.1"};
}

// `count` characters of `alphabet`, from the system's random source.
std::string RandomText(std::size_t count, std::string_view alphabet) {
    static thread_local std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += alphabet[pick(device)];
    return out;
}

constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string Guid() {
    return RandomText(8, kHexDigits) + "-" + RandomText(4, kHexDigits) + "-" + RandomText(4, kHexDigits) + "-" +
           RandomText(4, kHexDigits) + "-" + RandomText(12, kHexDigits);
}

// The text field `key` of a JSON object body; none when the body or the field is not one.
std::optional<std::string> TextField(const std::string& body, const char* key) {
    const json value = json::parse(body, nullptr, false);
    if (!value.is_object() || !value.contains(key) || !value[key].is_string()) return std::nullopt;
    return value[key].get<std::string>();
}

// "YYYYMMDDTHHMMSSZ" as ms since 1970-01-01 UTC; none for another form.
std::optional<std::int64_t> ParseAmzDate(const std::string& text) {
    std::tm tm{};
    if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return std::nullopt;
    const char* end = strptime(text.c_str(), "%Y%m%dT%H%M%SZ", &tm);
    if (!end || *end != '\0') return std::nullopt;
    return static_cast<std::int64_t>(timegm(&tm)) * 1000;
}

}  // namespace

void ServiceSet::AddIdentity(ServiceServer& server) {
    server.On("POST", "/", [this](const RecordedRequest& request) {
        const std::string target = request.Header("X-Amz-Target").value_or("");
        if (target == "AWSCognitoIdentityService.GetId") {
            const auto pool = TextField(request.body, "IdentityPoolId");
            // "<region>:<GUID>".
            if (!pool || pool->find(':') == std::string::npos || pool->size() > 55)
                return Refusal(400, "ValidationException", "IdentityPoolId is not a pool id");
            const std::string id = pool->substr(0, pool->find(':')) + ":" + Guid();
            std::lock_guard lock(mutex_);
            identities_[id] = *pool;
            return Reply{200, json{{"IdentityId", id}}.dump(), "application/x-amz-json-1.1"};
        }
        if (target == "AWSCognitoIdentityService.GetCredentialsForIdentity") {
            const auto id = TextField(request.body, "IdentityId");
            std::lock_guard lock(mutex_);
            if (!id || !identities_.contains(*id))
                return Refusal(400, "ResourceNotFoundException", "Identity '" + id.value_or("") + "' not found.");
            IssuedCredentials issued{*id, "ASIA" + RandomText(16, kUpper), RandomText(40, kBase64),
                                     RandomText(120, kBase64),
                                     Host::Clock::UtcUnixMilliseconds() + settings_.credentialLifetimeSeconds * 1000};
            issued_.push_back(issued);
            return Reply{200,
                         json{{"IdentityId", *id},
                              {"Credentials",
                               {{"AccessKeyId", issued.accessKeyId},
                                {"SecretKey", issued.secretKey},
                                {"SessionToken", issued.sessionToken},
                                {"Expiration", static_cast<double>(issued.expiresAtMilliseconds / 1000)}}}}
                             .dump(),
                         "application/x-amz-json-1.1"};
        }
        return Refusal(400, "UnknownOperationException", "");
    });
}

std::optional<Reply> ServiceSet::RefuseStreamSignature(const RecordedRequest& request) const {
    const auto authorization = request.Header("Authorization");
    if (!authorization) return Refusal(403, "MissingAuthenticationTokenException", "Missing Authentication Token");
    const auto header = ParseSignatureHeader(*authorization);
    if (!header) return Refusal(400, "IncompleteSignatureException", "The Authorization header is not well-formed.");
    for (const char* required : {"host", "x-amz-date", "x-amz-security-token", "x-amz-target"})
        if (std::find(header->signedHeaders.begin(), header->signedHeaders.end(), required) ==
            header->signedHeaders.end())
            return Refusal(400, "IncompleteSignatureException",
                           std::string("The header ") + required + " is not signed.");
    const auto signedAt = ParseAmzDate(request.Header("X-Amz-Date").value_or(""));
    if (!signedAt || request.Header("X-Amz-Date")->substr(0, 8) != header->date)
        return Refusal(400, "IncompleteSignatureException", "X-Amz-Date is missing or does not match the scope.");
    if (header->service != "kinesis" || header->region != settings_.streamRegion)
        return Refusal(400, "InvalidSignatureException", "Credential should be scoped to a valid region and service.");
    const std::int64_t now = Host::Clock::UtcUnixMilliseconds();
    if (*signedAt < now - kClockSkewMilliseconds || *signedAt > now + kClockSkewMilliseconds)
        return Refusal(400, "InvalidSignatureException", "Signature expired or not yet current.");

    std::optional<IssuedCredentials> issued;
    {
        std::lock_guard lock(mutex_);
        for (const IssuedCredentials& c : issued_)
            if (c.accessKeyId == header->accessKeyId) issued = c;
    }
    if (!issued || request.Header("X-Amz-Security-Token").value_or("") != issued->sessionToken)
        return Refusal(400, "UnrecognizedClientException", "The security token included in the request is invalid.");
    if (now >= issued->expiresAtMilliseconds)
        return Refusal(400, "ExpiredTokenException", "The security token included in the request is expired.");
    if (ExpectedSignature(request, *header, issued->secretKey) != header->signature)
        return Refusal(400, "InvalidSignatureException",
                       "The request signature we calculated does not match the signature you provided.");
    return std::nullopt;
}

std::vector<IssuedCredentials> ServiceSet::IssuedStreamCredentials() const {
    std::lock_guard lock(mutex_);
    return issued_;
}

void ServiceSet::ExpireStreamCredentials() {
    const std::int64_t now = Host::Clock::UtcUnixMilliseconds();
    std::lock_guard lock(mutex_);
    for (IssuedCredentials& c : issued_) c.expiresAtMilliseconds = std::min(c.expiresAtMilliseconds, now);
}

}  // namespace Host::Testing::Services
