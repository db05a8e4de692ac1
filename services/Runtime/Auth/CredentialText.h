// Vyn::CredentialText: how the accounts and login side writes texts that may carry credentials into
// its log lines and key logs: token, password, secret and code values shown as "***", and account
// names masked. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Vyn::CredentialText {

// Whether a member, field or parameter of this name carries a credential (tokens, passwords,
// secrets, verification and authorization codes), compared without case.
bool IsCredentialName(std::string_view name);
// The text with the values of credential members ("name":"value" and "name":value in JSON,
// name=value in queries and forms) and of "Bearer" tokens as "***"; the rest unchanged.
std::string Redact(std::string_view text);
// The line, redacted, into the services client's log (when it is on) at the information or error
// level, or into the engine log as a warning.
void Log(std::string_view line);
void LogError(std::string_view line);
void Warning(std::string_view line);
// An account name shown in part: its first two and last two characters around "***"; "***" for a
// name of four characters or fewer, "" for none.
std::string MaskName(std::string_view name);

}  // namespace Vyn::CredentialText
