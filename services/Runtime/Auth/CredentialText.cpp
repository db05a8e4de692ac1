#include "services/Runtime/Auth/CredentialText.h"


#include "host/base/Log.h"
#include "host/base/Regex.h"
#include "host/base/Text.h"
#include "host/base/Utf8.h"
#include "services/Runtime/Utils/LogUtil.h"

namespace Vyn::CredentialText {

namespace {

constexpr std::string_view kMask = "***";

// Replaces group `valueGroup` of every match whose group `nameGroup` is a credential name.
std::string MaskValues(std::string_view text, const Host::Regex& pattern, int nameGroup, int valueGroup) {
    std::string out;
    std::size_t done = 0;
    for (const Host::RegexMatch& match : pattern.Matches(text)) {
        if (!IsCredentialName(match.Group(nameGroup).value)) continue;
        const Host::RegexGroup& value = match.Group(valueGroup);
        out.append(text.substr(done, value.index - done));
        out += kMask;
        done = value.index + value.length;
    }
    out.append(text.substr(done));
    return out;
}

}  // namespace

bool IsCredentialName(std::string_view name) {
    const std::string lower = Host::TextUtil::ToLowerInvariant(name);
    for (const char* word : {"token", "password", "passwd", "secret", "jwt", "authorization", "credential"})
        if (lower.find(word) != std::string::npos) return true;
    // Codes that log in: the verification and authorization codes, not result or country codes.
    if (lower == "code" || lower == "authcode") return true;
    for (const char* end : {"verification_code", "auth_code", "verify_code", "sms_code"})
        if (lower.size() >= std::string_view(end).size() && lower.ends_with(end)) return true;
    return false;
}

std::string Redact(std::string_view text) {
    static const Host::Regex jsonText(R"re("([A-Za-z0-9_\-]+)"\s*:\s*"((?:[^"\\]|\\.)*)")re");
    static const Host::Regex jsonOther(R"re("([A-Za-z0-9_\-]+)"\s*:\s*([^"\s,}\]][^,}\]\s]*))re");
    static const Host::Regex query(R"re((?:^|[^A-Za-z0-9_\-.])([A-Za-z0-9_\-.]+)=([^&\s,;"'})]*))re");
    static const Host::Regex bearer(R"re((Bearer\s+)([^\s",;]+))re", Host::RegexOptions::IgnoreCase);
    // The matcher's indexes count the bytes of valid UTF-8.
    std::string out = MaskValues(Host::Utf8::Sanitize(text), jsonText, 1, 2);
    out = MaskValues(out, jsonOther, 1, 2);
    out = MaskValues(out, query, 1, 2);
    // Every bearer value goes, whatever names it.
    return bearer.Replace(out, "$1***");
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

std::string MaskName(std::string_view name) {
    const std::vector<char32_t> points = Host::Utf8::ToCodePoints(name);
    if (points.empty()) return {};
    if (points.size() <= 4) return std::string(kMask);
    return Host::Utf8::FromCodePoints({points.begin(), points.begin() + 2}) + std::string(kMask) +
           Host::Utf8::FromCodePoints({points.end() - 2, points.end()});
}

}  // namespace Vyn::CredentialText
