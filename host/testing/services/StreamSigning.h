// The stand-in's check of signature-version-4 request signatures, written from the algorithm's
// published description and apart from the client's signer: the Authorization header read into its
// parts, and the signature recomputed from the request as it arrived (method, path, query, the
// headers it names as signed, the body). Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/testing/services/ServiceServer.h"

namespace Host::Testing::Services {

// "AWS4-HMAC-SHA256 Credential=<key>/<date>/<region>/<service>/aws4_request,
// SignedHeaders=<a;b>, Signature=<hex>".
struct SignatureHeader {
    std::string accessKeyId;
    std::string date;  // YYYYMMDD
    std::string region;
    std::string service;
    std::vector<std::string> signedHeaders;  // lower-case, as given
    std::string signature;
};

// None when the header is not of that form (a part missing, repeated or empty, the names of the
// signed headers not lower-case and sorted).
std::optional<SignatureHeader> ParseSignatureHeader(std::string_view header);

// The signature `request` should carry: the string to sign over its canonical form, with the time
// of its X-Amz-Date header and the scope of `header`, signed by the key derived from `secretKey`.
// Empty when a signed header is missing from the request.
std::string ExpectedSignature(const RecordedRequest& request, const SignatureHeader& header,
                              const std::string& secretKey);

}  // namespace Host::Testing::Services
