// The stand-in's signature check against the worked examples of the signing algorithm's published
// description, and the stream's refusals of puts that are not signed with good credentials of its
// identity service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/testing/services/ServiceSet.h"
#include "host/testing/services/StreamSigning.h"
#include "host/testing/services/tests/SignedPut.h"
#include "host/testing/services/tests/TestClient.h"

namespace Host::Testing::Services {
namespace {

using nlohmann::json;

const std::string kExampleSecret = "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY";

TEST(StreamSigningTest, TheWorkedExamplesVerifyAsPublished) {
    const struct {
        const char* name;
        std::string method;
        Fields query;
        Fields extraHeaders;
        std::string body;
        std::string authorization;
    } cases[] = {
        {"get-vanilla",
         "GET",
         {},
         {},
         "",
         "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
         "SignedHeaders=host;x-amz-date, Signature=5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        {"get-vanilla-query-order-key-case",
         "GET",
         {{"Param2", "value2"}, {"Param1", "value1"}},
         {},
         "",
         "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
         "SignedHeaders=host;x-amz-date, Signature=b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        {"post-x-www-form-urlencoded",
         "POST",
         {},
         {{"Content-Type", "application/x-www-form-urlencoded"}},
         "Param1=value1",
         "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
         "SignedHeaders=content-type;host;x-amz-date, "
         "Signature=ff11897932ad3f4e8b18135d722051e5ac45fc38421b1da7b9d196a0fe09473a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedRequest request;
        request.method = c.method;
        request.path = "/";
        request.query = c.query;
        // Headers the request carries but does not sign count for nothing.
        request.headers = {
            {"Host", "example.amazonaws.com"}, {"X-Amz-Date", "20150830T123600Z"}, {"User-Agent", "loopback"}};
        request.headers.insert(request.headers.end(), c.extraHeaders.begin(), c.extraHeaders.end());
        request.body = c.body;
        const auto header = ParseSignatureHeader(c.authorization);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->accessKeyId, "AKIDEXAMPLE");
        EXPECT_EQ(header->date, "20150830");
        EXPECT_EQ(header->region, "us-east-1");
        EXPECT_EQ(header->service, "service");
        EXPECT_EQ(ExpectedSignature(request, *header, kExampleSecret), header->signature);
        EXPECT_NE(ExpectedSignature(request, *header, kExampleSecret + "x"), header->signature);
    }
}

TEST(StreamSigningTest, MalformedAuthorizationHeadersAreNotRead) {
    const std::string sig = "Signature=5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31";
    for (const std::string& header : std::vector<std::string>{
             "Bearer abc",
             "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, " + sig,
             "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/aws4_request, SignedHeaders=host, " + sig,
             "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/other, SignedHeaders=host, " + sig,
             "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/2015083/us-east-1/service/aws4_request, SignedHeaders=host, " +
                 sig,
             "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
             "SignedHeaders=x-amz-date;host, " +
                 sig,
             "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
             "SignedHeaders=Host, " +
                 sig,
             "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
             "SignedHeaders=host, Signature=abc",
             "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
             "SignedHeaders=host, " +
                 sig + ", " + sig,
         })
        EXPECT_FALSE(ParseSignatureHeader(header)) << header;
}

class StreamPutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceSetSettings settings;
        settings.signingKey = "loopback-test-key";
        settings.server.threads = 2;
        set_ = std::make_unique<ServiceSet>(settings);
        std::string error;
        ASSERT_TRUE(set_->Start(error)) << error;
        stream_ = ClientFor(set_->Server("stream"), set_->CaFile());
        identity_ = ClientFor(set_->Server("identity"), set_->CaFile());
    }
    httplib::Result Put(const httplib::Headers& headers, const std::string& body = kBody) {
        return stream_->Post("/", headers, body, "application/x-amz-json-1.1");
    }
    static std::string TypeOf(const httplib::Result& result) {
        if (!result) return "<no answer>";
        const json answer = json::parse(result->body, nullptr, false);
        return answer.is_object() && answer.contains("__type") ? answer["__type"].get<std::string>() : "<none>";
    }

    static constexpr const char* kBody = R"({"StreamName":"bi","PartitionKey":"k1","Data":"aGVsbG8="})";
    std::unique_ptr<ServiceSet> set_;
    std::unique_ptr<httplib::Client> stream_;
    std::unique_ptr<httplib::Client> identity_;
};

TEST_F(StreamPutTest, OnlyAPutSignedWithGoodIssuedCredentialsIsTaken) {
    const IssuedCredentials c = GuestCredentialsOf(*set_, *identity_);
    ASSERT_FALSE(c.accessKeyId.empty());
    EXPECT_TRUE(c.accessKeyId.starts_with("ASIA"));
    EXPECT_TRUE(c.identityId.starts_with("us-west-2:"));

    auto good = Put(SignedPutHeaders(set_->Server("stream"), kBody, c));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200) << good->body;
    EXPECT_EQ(set_->StreamRecords()["bi"].size(), 1u);

    IssuedCredentials wrongSecret = c;
    wrongSecret.secretKey += "x";
    IssuedCredentials unknownKey = c;
    unknownKey.accessKeyId = "ASIA0000000000000000";
    IssuedCredentials otherToken = c;
    otherToken.sessionToken += "x";
    const std::int64_t now = Clock::UtcUnixMilliseconds();
    const auto& stream = set_->Server("stream");
    const struct {
        const char* name;
        httplib::Headers headers;
        std::string body;
        int status;
        std::string type;
    } cases[] = {
        {"no signature",
         {{"X-Amz-Target", "Kinesis_20131202.PutRecord"}},
         kBody,
         403,
         "MissingAuthenticationTokenException"},
        {"wrong secret", SignedPutHeaders(stream, kBody, wrongSecret), kBody, 400, "InvalidSignatureException"},
        {"body changed on the way", SignedPutHeaders(stream, kBody, c),
         R"({"StreamName":"bi","PartitionKey":"k2","Data":"aGVsbG8="})", 400, "InvalidSignatureException"},
        {"another region", SignedPutHeaders(stream, kBody, c, now, "us-east-1"), kBody, 400,
         "InvalidSignatureException"},
        {"signed ten minutes ago", SignedPutHeaders(stream, kBody, c, now - 600'000), kBody, 400,
         "InvalidSignatureException"},
        {"key never issued", SignedPutHeaders(stream, kBody, unknownKey), kBody, 400, "UnrecognizedClientException"},
        {"another session token", SignedPutHeaders(stream, kBody, otherToken), kBody, 400,
         "UnrecognizedClientException"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto refused = Put(k.headers, k.body);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, k.status);
        EXPECT_EQ(TypeOf(refused), k.type);
    }
    EXPECT_EQ(set_->StreamRecords()["bi"].size(), 1u);

    set_->ExpireStreamCredentials();
    auto expired = Put(SignedPutHeaders(stream, kBody, c));
    EXPECT_EQ(TypeOf(expired), "ExpiredTokenException");
    const IssuedCredentials renewed = GuestCredentialsOf(*set_, *identity_);
    EXPECT_NE(renewed.accessKeyId, c.accessKeyId);
    EXPECT_EQ(Put(SignedPutHeaders(stream, kBody, renewed))->status, 200);
}

TEST_F(StreamPutTest, TheIdentityServiceIssuesOnlyForItsOwnIdentities) {
    const auto call = [&](const char* target, const std::string& body) {
        return identity_->Post("/", {{"X-Amz-Target", target}}, body, "application/x-amz-json-1.1");
    };
    auto unknown = call("AWSCognitoIdentityService.GetCredentialsForIdentity", R"({"IdentityId":"us-west-2:nope"})");
    EXPECT_EQ(unknown->status, 400);
    EXPECT_EQ(TypeOf(unknown), "ResourceNotFoundException");
    EXPECT_EQ(TypeOf(call("AWSCognitoIdentityService.GetId", R"({"IdentityPoolId":"no-colon"})")),
              "ValidationException");
    EXPECT_EQ(TypeOf(call("AWSCognitoIdentityService.GetId", "{")), "ValidationException");
    EXPECT_EQ(TypeOf(call("AWSCognitoIdentityService.Other", "{}")), "UnknownOperationException");
    EXPECT_TRUE(set_->IssuedStreamCredentials().empty());

    const IssuedCredentials c = GuestCredentialsOf(*set_, *identity_);
    EXPECT_EQ(set_->IssuedStreamCredentials().size(), 1u);
    EXPECT_NEAR(static_cast<double>(c.expiresAtMilliseconds - Clock::UtcUnixMilliseconds()), 3600e3, 5e3);
    EXPECT_NE(set_->ServicesFileText().find("\"identity\": \"" + set_->Server("identity").Url("/") + "\""),
              std::string::npos);
}

}  // namespace
}  // namespace Host::Testing::Services
