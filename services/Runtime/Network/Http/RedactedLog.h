// How the services client writes requests and texts into its log: the values of credentials
// ("Authorization", "Cookie" headers, token-like members and query parameters) appear as "***",
// phone numbers and e-mail addresses in part. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "services/Runtime/Network/Http/HttpMaps.h"
#include "services/Runtime/Utils/LogMask.h"

namespace Vyn::Network::Http {

// The masking of texts, which the log applies to every line (Utils/LogMask.h).
using Utils::IsPersonalName;
using Utils::IsSecretName;
using Utils::MaskPersonal;
using Utils::MaskTail;
using Utils::RedactChatText;
using Utils::RedactedUrl;
using Utils::RedactText;

// "{name: value, ...}" with credential values as "***".
std::string RedactedHeaders(const ObjectMap& headers);
std::string RedactedHeaders(const HeaderLists& headers);
// The text of a header value as the transport sends it (a list: its first value).
std::string HeaderValueText(const Host::Any& value, std::string def);

}  // namespace Vyn::Network::Http
