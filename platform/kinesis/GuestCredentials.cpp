#include "platform/kinesis/GuestCredentials.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Json.h"
#include "host/net/WebRequest.h"
#include "platform/kinesis/ServiceRefusal.h"

namespace Platform::Kinesis {

namespace {

constexpr const char* kGetId = "AWSCognitoIdentityService.GetId";
constexpr const char* kGetCredentials = "AWSCognitoIdentityService.GetCredentialsForIdentity";
// An answer is a few hundred bytes; a session token a kilobyte or two.
constexpr std::size_t kMaxAnswerBytes = 64u << 10;

// Printable ASCII without blanks, of 1 to `max` characters: safe in a header and in JSON.
bool PlainText(const nlohmann::json& value, std::size_t max) {
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    return !text.empty() && text.size() <= max &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool KeyId(const nlohmann::json& value) {
    if (!PlainText(value, 128)) return false;
    const auto& text = value.get_ref<const std::string&>();
    return text.size() >= 16 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Why the request gave no 200 answer, or "" for one.
std::string Failure(const Host::WebRequest& web, const char* call) {
    if (web.State() != Host::WebRequestState::Finished)
        return Host::Format("the identity service gave no answer to {0}: {1}", call,
                            web.Error().empty() ? Host::ToString(web.State()) : web.Error());
    if (web.ResponseCode() != 200)
        return Host::Format("the identity service refused {0}: {1}", call, ReadRefusal(web).Text(web.ResponseCode()));
    return {};
}

std::optional<nlohmann::json> AnswerObject(const Host::WebRequest& web) {
    auto answer = Host::ParseJson(web.Text(), nullptr, {.maxBytes = kMaxAnswerBytes, .maxDepth = 8});
    if (!answer || !answer->is_object()) return std::nullopt;
    return answer;
}

}  // namespace

GuestCredentials::GuestCredentials(std::string poolId, std::string region, IdentityConfig config)
    : poolId_(std::move(poolId)), region_(std::move(region)), config_(std::move(config)) {}

GuestCredentials::~GuestCredentials() = default;

void GuestCredentials::Get(Ready ready) {
    if (credentials_ && Host::Clock::UtcUnixMilliseconds() < renewAt_) {
        const SigningCredentials credentials = *credentials_;
        ready(&credentials, {});
        return;
    }
    waiting_.push_back(std::move(ready));
    if (!web_) Ask();
}

void GuestCredentials::Forget() {
    credentials_.reset();
    expiresAt_ = 0;
    renewAt_ = 0;
}

std::unique_ptr<Host::WebRequest> GuestCredentials::Call(const std::string& target, const std::string& body) {
    auto web = Host::WebRequest::Post(config_.serviceUrl, body, "application/x-amz-json-1.1");
    web->SetRequestHeader("X-Amz-Target", target);
    web->SetMaxBodyBytes(kMaxAnswerBytes);
    // A redirect could take the pool id elsewhere.
    web->SetFollowRedirects(false);
    if (config_.timeoutSeconds > 0) web->SetTimeout(config_.timeoutSeconds);
    if (!config_.extraCaFile.empty()) web->SetExtraCaFile(config_.extraCaFile);
    return web;
}

void GuestCredentials::Ask() {
    if (config_.serviceUrl.empty()) return Finish("no endpoint is configured for the identity service");
    if (identityId_.empty()) {
        web_ = Call(kGetId, nlohmann::json{{"IdentityPoolId", poolId_}}.dump());
        web_->SetCompleted([this](Host::WebRequest& web) { GetIdAnswered(web); });
    } else {
        web_ = Call(kGetCredentials, nlohmann::json{{"IdentityId", identityId_}}.dump());
        web_->SetCompleted([this](Host::WebRequest& web) { CredentialsAnswered(web); });
    }
    web_->Send();
}

void GuestCredentials::GetIdAnswered(Host::WebRequest& web) {
    if (std::string error = Failure(web, "GetId"); !error.empty()) return Finish(error);
    const auto answer = AnswerObject(web);
    const auto id = answer ? answer->find("IdentityId") : nlohmann::json::const_iterator();
    if (!answer || id == answer->end() || !PlainText(*id, 128))
        return Finish("the identity service's answer to GetId names no usable identity");
    identityId_ = id->get<std::string>();
    // The finished request goes when the next one takes its place.
    Ask();
}

void GuestCredentials::CredentialsAnswered(Host::WebRequest& web) {
    if (std::string error = Failure(web, "GetCredentialsForIdentity"); !error.empty()) {
        // An identity the service does not know (any more) is asked for afresh next time.
        if (web.State() == Host::WebRequestState::Finished && web.ResponseCode() == 400) {
            const std::string type = ReadRefusal(web).type;
            if (type == "ResourceNotFoundException" || type == "NotAuthorizedException") identityId_.clear();
        }
        return Finish(error);
    }
    const auto answer = AnswerObject(web);
    const nlohmann::json* c = nullptr;
    if (answer) {
        const auto found = answer->find("Credentials");
        if (found != answer->end() && found->is_object()) c = &*found;
    }
    const auto field = [c](const char* name) -> const nlohmann::json& {
        static const nlohmann::json none;
        const auto found = c->find(name);
        return found == c->end() ? none : *found;
    };
    if (!c || !KeyId(field("AccessKeyId")) || !PlainText(field("SecretKey"), 1024) ||
        !PlainText(field("SessionToken"), 16384) || !field("Expiration").is_number())
        return Finish("the identity service's answer to GetCredentialsForIdentity holds no usable credentials");
    const double expiration = field("Expiration").get<double>();
    const std::int64_t now = Host::Clock::UtcUnixMilliseconds();
    if (!std::isfinite(expiration) || expiration * 1000.0 <= static_cast<double>(now) || expiration > 1e11)
        return Finish("the identity service's credentials have expired already");
    credentials_ = SigningCredentials{field("AccessKeyId").get<std::string>(), field("SecretKey").get<std::string>(),
                                      field("SessionToken").get<std::string>()};
    expiresAt_ = static_cast<std::int64_t>(expiration * 1000.0);
    renewAt_ = expiresAt_ - std::min(kRenewAheadMilliseconds, (expiresAt_ - now) / 2);
    Finish({});
}

void GuestCredentials::Finish(const std::string& error) {
    // The callers may ask again from inside their callbacks: they find the list empty.
    std::vector<Ready> waiting = std::move(waiting_);
    waiting_.clear();
    // Inside its own completion, which lets it go; a caller that asks again starts a new one.
    const std::unique_ptr<Host::WebRequest> finished = std::move(web_);
    const std::optional<SigningCredentials> credentials = credentials_;
    const std::string reason = "No guest credentials: " + error;
    for (Ready& ready : waiting) {
        if (error.empty() && credentials)
            ready(&*credentials, {});
        else
            ready(nullptr, reason);
    }
}

}  // namespace Platform::Kinesis
