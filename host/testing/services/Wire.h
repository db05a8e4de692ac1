// What the stand-in services read off the wire: percent-decoding of queries and forms, Base64, and
// the collector's request signature.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Host::Testing::Services {

// Percent escapes decoded and "+" read as a space, as in an HTML form; an escape that is not two
// hexadecimal digits is kept as it stands.
std::string FormDecode(std::string_view text);
// "a=1&b=2" as decoded name-value pairs in order; a part without "=" is a name with an empty value.
std::vector<std::pair<std::string, std::string>> ParseFormFields(std::string_view text);

// Standard Base64 with padding; none when the text is not such Base64.
std::optional<std::string> Base64Decode(std::string_view text);

// The MD5 digest of `data` as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view data);

// The collector's signature of a request: the decoded values of its query fields except "sign"
// (a repeated name's values joined by ","), ordered by name, concatenated, then the body, then the
// signing key, digested with MD5.
std::string CollectorSignature(const std::vector<std::pair<std::string, std::string>>& query, std::string_view body,
                               std::string_view signingKey);

}  // namespace Host::Testing::Services
