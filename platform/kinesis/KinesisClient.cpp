#include "platform/kinesis/KinesisClient.h"

#include <algorithm>
#include <stdexcept>

#include "host/base/Base64.h"
#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Json.h"
#include "host/net/WebRequest.h"
#include "platform/kinesis/ServiceRefusal.h"

namespace Platform::Kinesis {

namespace {

// Answers larger than this are not read: a put's answer is a few dozen bytes.
constexpr std::size_t kMaxAnswerBytes = 64u << 10;

bool WorthRepeating(const Host::WebRequest& request) {
    switch (request.State()) {
        case Host::WebRequestState::Finished: {
            const long status = request.ResponseCode();
            return status == 429 || status >= 500;
        }
        case Host::WebRequestState::Aborted: return false;
        default: return true;
    }
}

// The text of a refusal that says the credentials or the signature did not do ("" for any other
// answer): such credentials are not used again.
std::string CredentialsRefusal(const Host::WebRequest& web) {
    if (web.State() != Host::WebRequestState::Finished) return {};
    const long status = web.ResponseCode();
    if (status != 400 && status != 403) return {};
    const ServiceRefusal refusal = ReadRefusal(web);
    for (const char* type : {"ExpiredTokenException", "UnrecognizedClientException", "InvalidSignatureException",
                             "IncompleteSignatureException", "MissingAuthenticationTokenException",
                             "InvalidClientTokenId", "AccessDeniedException"})
        if (refusal.type == type) return refusal.Text(status);
    return {};
}

}  // namespace

struct KinesisClient::Call {
    PutRecordRequest request;
    std::string body;
    Completion done;
    int attempts = 0;
    std::unique_ptr<Host::WebRequest> web;
};

std::string HttpStatusName(int code) {
    static const std::pair<int, const char*> kNames[] = {{200, "OK"},
                                                         {201, "Created"},
                                                         {202, "Accepted"},
                                                         {204, "NoContent"},
                                                         {301, "MovedPermanently"},
                                                         {302, "Redirect"},
                                                         {304, "NotModified"},
                                                         {400, "BadRequest"},
                                                         {401, "Unauthorized"},
                                                         {403, "Forbidden"},
                                                         {404, "NotFound"},
                                                         {405, "MethodNotAllowed"},
                                                         {408, "RequestTimeout"},
                                                         {413, "RequestEntityTooLarge"},
                                                         {429, "TooManyRequests"},
                                                         {500, "InternalServerError"},
                                                         {501, "NotImplemented"},
                                                         {502, "BadGateway"},
                                                         {503, "ServiceUnavailable"},
                                                         {504, "GatewayTimeout"}};
    for (const auto& [number, name] : kNames)
        if (number == code) return name;
    return std::to_string(code);
}

KinesisClient::KinesisClient(std::shared_ptr<GuestCredentials> credentials, ClientConfig config)
    : credentials_(std::move(credentials)), config_(std::move(config)) {}

KinesisClient::~KinesisClient() = default;

void KinesisClient::PutRecordAsync(PutRecordRequest request, Completion done) {
    if (config_.serviceUrl.empty())
        throw std::runtime_error("No endpoint is configured for the stream service in region " + config_.region);
    if (!credentials_) throw std::runtime_error("The stream client has no credentials to sign with");
    auto call = std::make_unique<Call>();
    call->body = nlohmann::json{{"StreamName", request.streamName},
                                {"PartitionKey", request.partitionKey},
                                {"Data", Host::Base64::Encode(request.data)}}
                     .dump();
    call->request = std::move(request);
    call->done = std::move(done);
    calls_.push_back(std::move(call));
    Attempt(*calls_.back());
}

void KinesisClient::Attempt(Call& call) {
    ++call.attempts;
    Call* const target = &call;
    credentials_->Get([this, target, alive = std::weak_ptr<const bool>(alive_)](const SigningCredentials* credentials,
                                                                                const std::string& error) {
        if (alive.expired()) return;
        const bool running =
            std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) { return c.get() == target; });
        if (!running) return;
        if (!credentials) {
            PutRecordResponse response;
            response.attempts = target->attempts;
            response.error = error;
            return Complete(*target, std::move(response));
        }
        Send(*target, *credentials);
    });
}

void KinesisClient::Send(Call& call, const SigningCredentials& credentials) {
    const Host::WebHeaders headers = {{"Content-Type", "application/x-amz-json-1.1"},
                                      {"X-Amz-Target", "Kinesis_20131202.PutRecord"}};
    SignedRequest signedRequest;
    try {
        signedRequest = Sign({.method = "POST",
                              .url = config_.serviceUrl,
                              .headers = headers,
                              .body = call.body,
                              .region = config_.region,
                              .service = config_.signingService,
                              .utcMilliseconds = Host::Clock::UtcUnixMilliseconds()},
                             credentials);
    } catch (const std::exception& e) {
        PutRecordResponse response;
        response.attempts = call.attempts;
        response.error = e.what();
        return Complete(call, std::move(response));
    }
    call.web = Host::WebRequest::Post(config_.serviceUrl, call.body, "application/x-amz-json-1.1");
    call.web->SetRequestHeader("X-Amz-Target", "Kinesis_20131202.PutRecord");
    for (auto& [name, value] : signedRequest.headers) call.web->SetRequestHeader(name, value);
    call.web->SetMaxBodyBytes(kMaxAnswerBytes);
    // A redirect would carry the signed headers elsewhere.
    call.web->SetFollowRedirects(false);
    if (config_.timeoutSeconds > 0) call.web->SetTimeout(config_.timeoutSeconds);
    if (!config_.extraCaFile.empty()) call.web->SetExtraCaFile(config_.extraCaFile);
    call.web->SetCompleted([this, &call](Host::WebRequest& web) { Finished(call, web); });
    call.web->Send();
}

void KinesisClient::Finished(Call& call, Host::WebRequest& web) {
    if (const std::string refusal = CredentialsRefusal(web); !refusal.empty()) {
        // Not repeated: the record waits for a later call, which asks for new credentials.
        credentials_->Forget();
        PutRecordResponse response;
        response.attempts = call.attempts;
        response.httpStatusCode = static_cast<int>(web.ResponseCode());
        response.error = "The stream refused the request's credentials or signature: " + refusal;
        return Complete(call, std::move(response));
    }
    if (WorthRepeating(web) && call.attempts <= config_.maxErrorRetry) {
        // The finished request goes when the next one takes its place.
        Attempt(call);
        return;
    }
    PutRecordResponse response;
    response.attempts = call.attempts;
    if (web.State() == Host::WebRequestState::Finished) {
        response.httpStatusCode = static_cast<int>(web.ResponseCode());
        const auto answer = Host::ParseJson(web.Text(), nullptr, {.maxBytes = kMaxAnswerBytes, .maxDepth = 8});
        if (answer && answer->is_object() && answer->contains("SequenceNumber") &&
            (*answer)["SequenceNumber"].is_string())
            response.sequenceNumber = (*answer)["SequenceNumber"].get<std::string>();
        // A success that does not say where the record went (a body cut short or garbled on the
        // way) may not have stored it: it is a failure, kept for a later try.
        if (response.httpStatusCode == 200 && response.sequenceNumber.empty())
            response.error = "The answer to PutRecord holds no sequence number";
    } else {
        response.error = web.Error().empty() ? Host::ToString(web.State()) : web.Error();
    }
    Complete(call, std::move(response));
}

void KinesisClient::Complete(Call& call, PutRecordResponse response) {
    const auto found = std::find_if(calls_.begin(), calls_.end(), [&](const auto& c) { return c.get() == &call; });
    std::unique_ptr<Call> owned = std::move(*found);
    calls_.erase(found);
    if (owned->done) owned->done(response);
}

}  // namespace Platform::Kinesis
