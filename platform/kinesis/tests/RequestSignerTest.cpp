// Request signing against the worked examples of the algorithm's published description: the
// derived signing key, and requests with their canonical form, string to sign and signature.
#include <gtest/gtest.h>

#include "host/base/Digest.h"
#include "platform/kinesis/RequestSigner.h"

namespace Platform::Kinesis {
namespace {

const SigningCredentials kExample{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", ""};
// 2015-08-30T12:36:00Z.
constexpr std::int64_t kExampleTime = 1440938160000;

std::string HeaderOf(const SignedRequest& signedRequest, const std::string& name) {
    for (const auto& [n, v] : signedRequest.headers)
        if (n == name) return v;
    return "<none>";
}

// Checks the key derivation by itself, so that a fault in the HMAC chain shows apart from one in
// the canonical form, which the later tests also depend on.
TEST(RequestSignerTest, TheSigningKeyIsTheDocumentedHmacChain) {
    const Host::Bytes key = SigningKey(kExample.secretKey, "20120215", "us-east-1", "iam");
    std::string hex;
    for (const std::uint8_t b : key) {
        // The upper four bits pick the first digit and the lower four the second, so a byte 0xf4
        // becomes "f4", matching the lower-case expectation.
        hex += "0123456789abcdef"[b >> 4];
        hex += "0123456789abcdef"[b & 15];
    }
    EXPECT_EQ(hex, "f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d");
}

// Runs the requests through Sign and compares the signature and the headers to send, then takes
// one of them apart to check the intermediate texts. A signature alone only tells that something
// differs; canonicalRequest and stringToSign show at which stage.
TEST(RequestSignerTest, TheWorkedExamplesSignAsPublished) {
    const struct {
        const char* name;
        std::string method;
        std::string url;
        Host::WebHeaders headers;
        std::string body;
        std::string signedHeaders;
        std::string signature;
    } cases[] = {
        {"get-vanilla",
         "GET",
         "https://example.amazonaws.com/",
         {},
         "",
         "host;x-amz-date",
         "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        // Query fields sorted by name, the default port left out of the host.
        {"get-vanilla-query-order-key-case",
         "GET",
         "https://example.amazonaws.com:443/?Param2=value2&Param1=value1",
         {},
         "",
         "host;x-amz-date",
         "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        // A body, and a header of the caller's signed with the others in name order.
        {"post-x-www-form-urlencoded",
         "POST",
         "https://example.amazonaws.com/",
         {{"Content-Type", "application/x-www-form-urlencoded"}},
         "Param1=value1",
         "content-type;host;x-amz-date",
         "ff11897932ad3f4e8b18135d722051e5ac45fc38421b1da7b9d196a0fe09473a"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure's output, since the expectations below are shared by the
        // whole table.
        SCOPED_TRACE(c.name);
        const SignedRequest s = Sign({.method = c.method,
                                      .url = c.url,
                                      .headers = c.headers,
                                      .body = c.body,
                                      .region = "us-east-1",
                                      .service = "service",
                                      .utcMilliseconds = kExampleTime},
                                     kExample);
        EXPECT_EQ(s.signature, c.signature);
        // Compared as a whole string, so the separators, the scope and the order of the signed
        // names are fixed as well as the signature.
        EXPECT_EQ(HeaderOf(s, "Authorization"),
                  "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, SignedHeaders=" +
                      c.signedHeaders + ", Signature=" + c.signature);
        // One value serves the whole table, because the case with ":443" must lose its port under
        // https.
        EXPECT_EQ(HeaderOf(s, "Host"), "example.amazonaws.com");
        EXPECT_EQ(HeaderOf(s, "X-Amz-Date"), "20150830T123600Z");
        EXPECT_EQ(HeaderOf(s, "X-Amz-Security-Token"), "<none>");
    }
    const SignedRequest vanilla = Sign({.method = "GET",
                                        .url = "https://example.amazonaws.com/",
                                        .region = "us-east-1",
                                        .service = "service",
                                        .utcMilliseconds = kExampleTime},
                                       kExample);
    // The empty third line is the missing query. The blank line after the headers comes from the
    // last header's own newline plus the separator, and the last line is the digest of the body,
    // here left at its default.
    EXPECT_EQ(vanilla.canonicalRequest,
              "GET\n/\n\nhost:example.amazonaws.com\nx-amz-date:20150830T123600Z\n\nhost;x-amz-date\n"
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // The last line is the SHA-256 of the canonical request checked just above, so if both
    // expectations fail, look at that one first.
    EXPECT_EQ(vanilla.stringToSign,
              "AWS4-HMAC-SHA256\n20150830T123600Z\n20150830/us-east-1/service/aws4_request\n"
              "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63");
}

// Covers what the table leaves out: a session token, a port that has to stay, and the signature's
// dependence on the separate inputs. No fixed signature is expected here; the altered requests are
// compared with the signature of the unaltered one.
TEST(RequestSignerTest, ASessionTokenIsSentAndSignedAndEveryPartOfTheRequestCounts) {
    // The token holds '+', '/' and '=', which URL encoding would change; the expectations below
    // want it unaltered both in the header sent and in the canonical text.
    const SigningCredentials withToken{"ASIAEXAMPLE0000001", "secret", "token+/="};
    const SigningRequest base{
        .method = "POST",
        .url = "https://127.0.0.1:8443/",
        .headers = {{"X-Amz-Target", "Kinesis_20131202.PutRecord"}, {"Content-Type", "application/x-amz-json-1.1"}},
        .body = R"({"StreamName":"s"})",
        .region = "us-west-2",
        .service = "kinesis",
        .utcMilliseconds = kExampleTime};
    const SignedRequest s = Sign(base, withToken);
    EXPECT_EQ(HeaderOf(s, "Host"), "127.0.0.1:8443");
    EXPECT_EQ(HeaderOf(s, "X-Amz-Security-Token"), "token+/=");
    // Searches for the part up to "Signature=", as the value behind it is not known in advance.
    EXPECT_NE(HeaderOf(s, "Authorization")
                  .find("Credential=ASIAEXAMPLE0000001/20150830/us-west-2/kinesis/aws4_request, "
                        "SignedHeaders=content-type;host;x-amz-date;x-amz-security-token;x-amz-target, Signature="),
              std::string::npos)
        << HeaderOf(s, "Authorization");
    EXPECT_NE(s.canonicalRequest.find("x-amz-security-token:token+/=\n"), std::string::npos);

    // Works on fresh copies at each call, so the changes do not add up and a differing signature
    // comes from that one change.
    auto changed = [&](auto change) {
        SigningRequest r = base;
        SigningCredentials c = withToken;
        change(r, c);
        return Sign(r, c).signature;
    };
    EXPECT_NE(changed([](SigningRequest& r, SigningCredentials&) { r.body += " "; }), s.signature);
    // A whole second is needed: AmzDate drops milliseconds, so adding 999 to this time would give
    // the same date text and the same signature.
    EXPECT_NE(changed([](SigningRequest& r, SigningCredentials&) { r.utcMilliseconds += 1000; }), s.signature);
    EXPECT_NE(changed([](SigningRequest& r, SigningCredentials&) { r.region = "us-east-1"; }), s.signature);
    EXPECT_NE(changed([](SigningRequest&, SigningCredentials& c) { c.secretKey += "x"; }), s.signature);
    EXPECT_NE(changed([](SigningRequest&, SigningCredentials& c) { c.sessionToken += "x"; }), s.signature);
    // Only the port differs, and it reaches the signature through the Host header.
    EXPECT_NE(changed([](SigningRequest& r, SigningCredentials&) { r.url = "https://127.0.0.1:8444/"; }), s.signature);
    // Without "://" SplitUrl throws before anything is signed.
    EXPECT_THROW(Sign({.method = "GET", .url = "no-scheme/"}, withToken), std::invalid_argument);
}

}  // namespace
}  // namespace Platform::Kinesis
