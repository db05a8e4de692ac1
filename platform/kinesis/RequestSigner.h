// Platform::Kinesis request signing: signature version 4 of the stream service's published
// request-signing algorithm. A request is reduced to its canonical form (method, path, query,
// the signed headers, the body's SHA-256), that form's digest goes into a string to sign under a
// credential scope (date/region/service/"aws4_request"), and the signature is the HMAC-SHA256 of
// it with a key derived from the secret key by a chain of HMACs over the scope's parts. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/base/Bytes.h"
#include "host/net/WebRequest.h"

namespace Platform::Kinesis {

// The key pair and session token the identity service issues an identity.
struct SigningCredentials {
    std::string accessKeyId;
    std::string secretKey;
    // "" for credentials without a session.
    std::string sessionToken;
};

struct SigningRequest {
    std::string method = {};
    // "https://host[:port]/path[?query]"; its host (and a port that is not the scheme's default)
    // becomes the signed Host header.
    std::string url = {};
    // Headers signed and sent besides Host, X-Amz-Date and X-Amz-Security-Token.
    Host::WebHeaders headers = {};
    std::string body = {};
    std::string region = {};
    std::string service = {};
    // The signing time, ms since 1970-01-01 UTC.
    std::int64_t utcMilliseconds = 0;
};

struct SignedRequest {
    std::string canonicalRequest;
    std::string stringToSign;
    // Lower-case hexadecimal.
    std::string signature;
    // What to send besides the request's own headers: Host, X-Amz-Date, X-Amz-Security-Token
    // (with a session token) and Authorization.
    Host::WebHeaders headers;
};

// "YYYYMMDDTHHMMSSZ" of a UTC time.
std::string AmzDate(std::int64_t utcMilliseconds);
// HMAC-SHA256 chain: "AWS4" + secret over the date ("YYYYMMDD"), then the region, the service
// and "aws4_request".
Host::Bytes SigningKey(std::string_view secretKey, std::string_view date, std::string_view region,
                       std::string_view service);
// Throws std::invalid_argument for a URL without a scheme and host.
SignedRequest Sign(const SigningRequest& request, const SigningCredentials& credentials);

}  // namespace Platform::Kinesis
