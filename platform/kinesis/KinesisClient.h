// Platform::Kinesis::KinesisClient: the stream service's client with an identity pool's guest
// credentials. It sends each put-record call as the service's JSON request over HTTPS to the
// endpoint its configuration names, signed (signature version 4) with the guest credentials, and
// repeats a call that fails in a way worth repeating (no answer, 429, 5xx) up to the configured
// number of times, each attempt signed anew. A refusal of the credentials or the signature drops
// the kept credentials, so that the next call asks for new ones, and is not repeated. Main thread;
// completions come on the main thread, at a later frame unless the call fails before it is sent
// (no credentials can be asked for).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kinesis/GuestCredentials.h"

namespace Host {
class WebRequest;
}

namespace Platform::Kinesis {

struct ClientConfig {
    // The stream's region (the signature's scope).
    std::string region;
    // The service name of the signature's scope.
    std::string signingService = "kinesis";
    // How often a failed call is repeated before it is reported.
    int maxErrorRetry = 5;
    // Where the calls go ("https://127.0.0.1:8443/"); a client without one cannot put.
    std::string serviceUrl;
    // A PEM file of authorities trusted besides the system's (a development set of services).
    std::string extraCaFile;
    // Seconds an attempt may take: with its repeats a call waits at most (maxErrorRetry + 1) times
    // this on a stalled endpoint, and holds one of the pipeline's few running puts meanwhile.
    int timeoutSeconds = 10;
};

struct PutRecordRequest {
    std::string partitionKey;
    std::string streamName;
    // The record's bytes (sent Base64-encoded).
    std::string data;
};

struct PutRecordResponse {
    // The status of the last attempt's answer; 0 when none came (see error).
    int httpStatusCode = 0;
    std::string sequenceNumber;
    // Why the call ended without an answer, without credentials, with a refusal of its
    // credentials or signature, or with a 200 that names no sequence number; "" otherwise.
    std::string error;
    int attempts = 0;
};

// The status's name in the platform's enumeration of statuses ("OK", "BadRequest"), or the number.
std::string HttpStatusName(int code);

class KinesisClient {
public:
    using Completion = std::function<void(const PutRecordResponse&)>;

    KinesisClient(std::shared_ptr<GuestCredentials> credentials, ClientConfig config);
    // Calls still running are aborted; their completions are not called.
    ~KinesisClient();
    KinesisClient(const KinesisClient&) = delete;
    KinesisClient& operator=(const KinesisClient&) = delete;

    // Starts one call; `done` is called once with its outcome. Throws std::runtime_error (and
    // calls nothing) when the configuration names no endpoint or the client has no credentials.
    void PutRecordAsync(PutRecordRequest request, Completion done);

    const ClientConfig& Config() const { return config_; }
    // Calls started and not yet completed.
    int Running() const { return static_cast<int>(calls_.size()); }

private:
    struct Call;
    void Attempt(Call& call);
    void Send(Call& call, const SigningCredentials& credentials);
    void Finished(Call& call, Host::WebRequest& request);
    void Complete(Call& call, PutRecordResponse response);

    std::shared_ptr<GuestCredentials> credentials_;
    ClientConfig config_;
    std::vector<std::unique_ptr<Call>> calls_;
    // Seen by the credentials' callbacks: they do nothing once the client has gone.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace Platform::Kinesis
