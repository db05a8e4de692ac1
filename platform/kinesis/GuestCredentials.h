// Platform::Kinesis::GuestCredentials: the guest (unauthenticated) identity of an identity pool and
// its temporary credentials. The identity service is asked for an identity of the pool (once per
// run: the identity is kept in memory) and then for that identity's credentials, which are kept
// until shortly before they expire and then asked for again. Callers wait together for one
// exchange. An answer that is not JSON, lacks a field, or whose credentials have already expired is
// refused whole: nothing of it is kept. Main thread; answers come on the main thread at a later
// frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kinesis/RequestSigner.h"

namespace Host {
class WebRequest;
}

namespace Platform::Kinesis {

struct IdentityConfig {
    // Where the identity service's calls go ("https://127.0.0.1:8444/"); without one no
    // credentials can be had.
    std::string serviceUrl;
    // A PEM file of authorities trusted besides the system's (a development set of services).
    std::string extraCaFile;
    // Seconds one call may take.
    int timeoutSeconds = 10;
};

class GuestCredentials {
public:
    // Credentials are asked for again this long before they expire (or halfway through their
    // life when that is shorter).
    static constexpr std::int64_t kRenewAheadMilliseconds = 5 * 60 * 1000;

    // `poolId`: "<region>:<GUID>". It goes to the identity service only and is never logged.
    GuestCredentials(std::string poolId, std::string region, IdentityConfig config = {});
    // An exchange still running is aborted; its callers are not called.
    ~GuestCredentials();
    GuestCredentials(const GuestCredentials&) = delete;
    GuestCredentials& operator=(const GuestCredentials&) = delete;

    const std::string& Region() const { return region_; }

    // Called once: with credentials that are good for now (null and the reason otherwise).
    using Ready = std::function<void(const SigningCredentials* credentials, const std::string& error)>;
    // Calls `ready` at once while the kept credentials are good, else when the identity service
    // has answered.
    void Get(Ready ready);
    // Drops the kept credentials (the stream refused them): the next Get asks for new ones.
    void Forget();

    // For inspection.
    bool HasCredentials() const { return credentials_.has_value(); }
    const std::string& IdentityId() const { return identityId_; }
    // When the kept credentials expire (ms since 1970-01-01 UTC), 0 without any.
    std::int64_t ExpiresAt() const { return expiresAt_; }

private:
    void Ask();
    void GetIdAnswered(Host::WebRequest& web);
    void CredentialsAnswered(Host::WebRequest& web);
    void Finish(const std::string& error);
    std::unique_ptr<Host::WebRequest> Call(const std::string& target, const std::string& body);

    std::string poolId_;
    std::string region_;
    IdentityConfig config_;
    std::string identityId_;
    std::optional<SigningCredentials> credentials_;
    std::int64_t expiresAt_ = 0;
    std::int64_t renewAt_ = 0;
    std::vector<Ready> waiting_;
    std::unique_ptr<Host::WebRequest> web_;
};

}  // namespace Platform::Kinesis
