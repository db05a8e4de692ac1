// Vyn::ClientConfig: the gateway's client configuration, storage credentials and a configuration
// object. Its text form leaves the secret key and the session token out. Plain values.
#pragma once

#include <string>

namespace Vyn {

struct ClientConfig {
    std::string S3AK;
    std::string S3SK;
    std::string S3SessionToken;
    // The JSON text of the "config" value.
    std::string Config;

    std::string ToString() const { return "s3_ak: " + S3AK + ", config: " + Config; }
};

}  // namespace Vyn
