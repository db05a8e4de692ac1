// The services client's masking of the text it logs: the values of credentials (token-like
// members and query parameters among them) appear as "***", phone numbers and e-mail addresses in
// part. The log itself masks every line with it; the transport's request lines add their headers
// (Network/Http/RedactedLog.h). Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Vyn::Utils {

// Whether a header, member, field or parameter of this name carries a credential (tokens,
// passwords, secrets, cookies, session ids, card secrets, verification and authorization codes),
// without case.
bool IsSecretName(std::string_view name);
// Whether one of this name carries personal data: a phone number or an e-mail address.
bool IsPersonalName(std::string_view name);
// A secret value that a line names on its own (a push device token) shown in part, enough to tell
// records apart: "***" and its last four characters ("***" alone for eight characters or fewer,
// "" for none).
std::string MaskTail(std::string_view value);
// A personal value shown in part, enough to tell records apart: an e-mail address as its first
// character, "***" and its domain; anything else as "***" and its last four characters ("***"
// alone for four characters or fewer, "" for none).
std::string MaskPersonal(std::string_view value);
// The services client's one masking of log text: credential values as "***" and personal values
// as MaskPersonal gives them, in JSON members (escaped JSON inside a text too), name=value pairs of
// queries and forms (the query of an address among them) and "Bearer" tokens; e-mail addresses
// wherever they stand. The rest is unchanged; masking a masked text changes nothing. A text the
// masking cannot take is replaced by a note of its size. Never throws.
std::string RedactText(std::string_view text);
// A chat text for a log line: RedactText, and the message texts ("content", "contentTranslated",
// "body" and "text" members, whole) as "***".
std::string RedactChatText(std::string_view text);
// The address with the values of credential query parameters as "***" (personal ones masked).
std::string RedactedUrl(std::string_view url);
}  // namespace Vyn::Utils
