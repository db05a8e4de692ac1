// How the services client's transport writes requests into its log: the values of credentials
// ("Authorization", "Cookie" headers and token-like query parameters) appear as "***". Any thread.
#pragma once

#include <string>
#include <string_view>

#include "services/Runtime/Network/Http/HttpMaps.h"

namespace Vyn::Network::Http {

// Whether a header or query parameter of this name carries a credential.
bool IsSecretName(std::string_view name);
// The address with the values of token-like query parameters as "***".
std::string RedactedUrl(std::string_view url);
// "{name: value, ...}" with credential values as "***".
std::string RedactedHeaders(const ObjectMap& headers);
std::string RedactedHeaders(const HeaderLists& headers);
// The text of a header value as the transport sends it (a list: its first value).
std::string HeaderValueText(const Host::Any& value, std::string def);

}  // namespace Vyn::Network::Http
