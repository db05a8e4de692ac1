/*
 * Puts the redaction of the HTTP log code in front of the log calls, so a line passed to Log,
 * LogError or Warning is masked before it is written.
 */
#include "services/Runtime/Auth/CredentialText.h"


#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/base/Utf8.h"
#include "services/Runtime/Network/Http/RedactedLog.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::CredentialText {

namespace {

constexpr std::string_view kMask = "***";
}  // namespace

bool IsCredentialName(std::string_view name) {
    return Network::Http::IsSecretName(name);
}

std::string Redact(std::string_view text) {
    return Network::Http::RedactText(text);
}

void Log(std::string_view line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(Redact(line));
}

void LogError(std::string_view line) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->LogError(Redact(line));
}

void Warning(std::string_view line) {
    Host::Log::Warning(Redact(line));
}

// Counts code points, not bytes, so a multi-byte character is never cut. "abcdef" becomes
// "ab***ef"; "abcd" becomes "***", because two characters from each end would show all of it.
std::string MaskName(std::string_view name) {
    const std::vector<char32_t> points = Host::Utf8::ToCodePoints(name);
    if (points.empty()) return {};
    if (points.size() <= 4) return std::string(kMask);
    return Host::Utf8::FromCodePoints({points.begin(), points.begin() + 2}) + std::string(kMask) +
           Host::Utf8::FromCodePoints({points.end() - 2, points.end()});
}

}  // namespace Vyn::CredentialText
