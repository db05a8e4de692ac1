// Tests' puts to the set's stream: guest credentials from its identity service, and the headers
// of a put signed with them (through the stand-in's own signature computation).
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "host/base/Clock.h"
#include "host/testing/services/ServiceSet.h"
#include "host/testing/services/StreamSigning.h"

namespace Host::Testing::Services {

// Asks the identity service for an identity of a pool and its credentials, as a client does.
inline IssuedCredentials GuestCredentialsOf(ServiceSet& set, httplib::Client& identity) {
    const auto id = identity.Post("/", {{"X-Amz-Target", "AWSCognitoIdentityService.GetId"}},
                                  R"({"IdentityPoolId":"us-west-2:5f0c7a1e-test-4c7e-9d1a-0a1b2c3d4e5f"})",
                                  "application/x-amz-json-1.1");
    EXPECT_TRUE(id && id->status == 200);
    if (!id || id->status != 200) return {};
    const auto identityId = nlohmann::json::parse(id->body)["IdentityId"].get<std::string>();
    const auto credentials =
        identity.Post("/", {{"X-Amz-Target", "AWSCognitoIdentityService.GetCredentialsForIdentity"}},
                      nlohmann::json{{"IdentityId", identityId}}.dump(), "application/x-amz-json-1.1");
    EXPECT_TRUE(credentials && credentials->status == 200);
    const auto issued = set.IssuedStreamCredentials();
    return issued.empty() ? IssuedCredentials{} : issued.back();
}

// The headers of a put of `body` to `stream`, signed with `c` at `utcMs` in `region`.
inline httplib::Headers SignedPutHeaders(const ServiceServer& stream, const std::string& body,
                                         const IssuedCredentials& c, std::int64_t utcMs = Clock::UtcUnixMilliseconds(),
                                         const std::string& region = "us-west-2") {
    const auto seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%dT%H%M%SZ", &tm);
    RecordedRequest request;
    request.method = "POST";
    request.path = "/";
    request.headers = {{"Content-Type", "application/x-amz-json-1.1"},
                       {"Host", "127.0.0.1:" + std::to_string(stream.Port())},
                       {"X-Amz-Date", date},
                       {"X-Amz-Security-Token", c.sessionToken},
                       {"X-Amz-Target", "Kinesis_20131202.PutRecord"}};
    request.body = body;
    SignatureHeader header{c.accessKeyId,
                           std::string(date, 8),
                           region,
                           "kinesis",
                           {"content-type", "host", "x-amz-date", "x-amz-security-token", "x-amz-target"},
                           ""};
    const std::string signature = ExpectedSignature(request, header, c.secretKey);
    httplib::Headers headers;
    for (const auto& [name, value] : request.headers)
        if (name != "Content-Type") headers.emplace(name, value);
    headers.emplace("Authorization", "AWS4-HMAC-SHA256 Credential=" + c.accessKeyId + "/" + header.date + "/" + region +
                                         "/kinesis/aws4_request, SignedHeaders=content-type;host;x-amz-date;"
                                         "x-amz-security-token;x-amz-target, Signature=" +
                                         signature);
    return headers;
}

}  // namespace Host::Testing::Services
