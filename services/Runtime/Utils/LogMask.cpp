#include "services/Runtime/Utils/LogMask.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/base/Regex.h"
#include "host/base/Text.h"
#include "host/base/Utf8.h"
#include "services/Runtime/Utils/ValueText.h"

namespace Vyn::Utils {

namespace {

constexpr std::string_view kMask = "***";

// A result code rather than a verification code: a number of up to four digits, or a name in
// capitals ("AUTH_SUCCESS"). Verification codes have five digits or more.
bool IsResultCode(std::string_view value) {
    std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
    if (!digits.empty() && digits.size() <= 4 && digits.find_first_not_of("0123456789") == std::string_view::npos)
        return true;
    return !value.empty() && value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == std::string_view::npos;
}

bool IsMessageName(std::string_view name) {
    return name == "content" || name == "contentTranslated" || name == "body" || name == "text";
}

// The replacement of a value named `name`; none when it is neither secret nor personal (nor, in
// a chat text, a message text).
std::optional<std::string> MaskedValue(std::string_view name, std::string_view value, bool chat = false) {
    if (Host::TextUtil::ToLowerInvariant(name) == "code" && IsResultCode(value)) return std::nullopt;
    if (IsSecretName(name) || (chat && IsMessageName(name))) return std::string(kMask);
    if (IsPersonalName(name)) return MaskPersonal(value);
    return std::nullopt;
}

// Replaces group `valueGroup` of every match whose group `nameGroup` names a value to mask.
std::string MaskValues(std::string_view text, const Host::Regex& pattern, int nameGroup, int valueGroup, bool chat) {
    std::string out;
    std::size_t done = 0;
    for (const Host::RegexMatch& match : pattern.Matches(text)) {
        const Host::RegexGroup& value = match.Group(valueGroup);
        const auto masked = MaskedValue(match.Group(nameGroup).value, value.value, chat);
        if (!masked) continue;
        out.append(text.substr(done, value.index - done));
        out += *masked;
        done = value.index + value.length;
    }
    out.append(text.substr(done));
    return out;
}

}  // namespace

bool IsSecretName(std::string_view name) {
    const std::string lower = Host::TextUtil::ToLowerInvariant(name);
    if (lower == "cookie" || lower == "set-cookie" || lower == "cvv" || lower == "cvc") return true;
    if (lower == "session_id" || lower == "sessionid") return true;
    for (const char* word : {"token", "password", "passwd", "secret", "jwt", "authorization", "credential", "card_no",
                             "cardno", "card_number", "cardnumber"})
        if (lower.find(word) != std::string::npos) return true;
    // Codes that log in: the verification and authorization codes, not result or country codes.
    if (lower == "code" || lower == "authcode") return true;
    for (const char* end : {"verification_code", "auth_code", "verify_code", "sms_code"})
        if (lower.size() >= std::string_view(end).size() && lower.ends_with(end)) return true;
    return false;
}

bool IsPersonalName(std::string_view name) {
    const std::string lower = Host::TextUtil::ToLowerInvariant(name);
    if (lower == "mail" || lower == "mobile") return true;
    for (const char* word : {"phone", "email", "e-mail", "mobile_number"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

namespace {
// "***" and the last four code points of `points`; "***" alone for `shortest` or fewer.
std::string Tail(const std::vector<char32_t>& points, std::size_t shortest) {
    if (points.size() <= shortest) return std::string(kMask);
    return std::string(kMask) + Host::Utf8::FromCodePoints({points.end() - 4, points.end()});
}
}  // namespace

std::string MaskTail(std::string_view value) {
    const std::vector<char32_t> points = Host::Utf8::ToCodePoints(value);
    return points.empty() ? std::string() : Tail(points, 8);
}

std::string MaskPersonal(std::string_view value) {
    const std::vector<char32_t> points = Host::Utf8::ToCodePoints(value);
    if (points.empty()) return {};
    const auto at = std::find(points.begin(), points.end(), U'@');
    if (at != points.end() && at != points.begin())
        return Host::Utf8::FromCodePoints({points.begin(), points.begin() + 1}) + std::string(kMask) +
               Host::Utf8::FromCodePoints({at, points.end()});
    // Already masked: as it is.
    if (value.starts_with(kMask) && points.size() == kMask.size() + 4) return std::string(value);
    return Tail(points, 4);
}

// RedactText, and in a chat text the message texts too.
static std::string Redact(std::string_view text, bool chat) {
    // The string patterns are unrolled loops, so that a long value costs no deep backtracking.
    static const Host::Regex jsonText(R"re("([A-Za-z0-9_\-]+)"\s*:\s*"([^"\\]*(?:\\.[^"\\]*)*)")re");
    static const Host::Regex jsonEscaped(R"re(\\"([A-Za-z0-9_\-]+)\\"\s*:\s*\\"([^"\\]*(?:\\[^"][^"\\]*)*)\\")re");
    static const Host::Regex jsonOther(R"re("([A-Za-z0-9_\-]+)"\s*:\s*([^"\s,}\]][^,}\]\s]*))re");
    static const Host::Regex query(R"re((?:^|[^A-Za-z0-9_\-.])([A-Za-z0-9_\-.]+)=([^&\s,;"'})]*))re");
    static const Host::Regex bearer(R"re((Bearer\s+)([^\s",;]+))re", Host::RegexOptions::IgnoreCase);
    static const Host::Regex email(R"re([A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,})re");
    // The matcher's indexes count the bytes of valid UTF-8.
    std::string out = MaskValues(Host::Utf8::Sanitize(text), jsonText, 1, 2, chat);
    out = MaskValues(out, jsonEscaped, 1, 2, chat);
    out = MaskValues(out, jsonOther, 1, 2, chat);
    out = MaskValues(out, query, 1, 2, chat);
    // Every bearer value goes, whatever names it, and every e-mail address, wherever it stands.
    out = bearer.Replace(out, "$1***");
    if (out.find('@') == std::string::npos) return out;
    std::string masked;
    std::size_t done = 0;
    for (const Host::RegexMatch& match : email.Matches(out)) {
        const Host::RegexGroup& whole = match.Group(0);
        masked.append(out, done, whole.index - done);
        masked += MaskPersonal(whole.value);
        done = whole.index + whole.length;
    }
    masked.append(out, done);
    return masked;
}

// A text the matcher cannot take (one beyond its limits) is not shown at all.
static std::string RedactOrHide(std::string_view text, bool chat) {
    try {
        return Redact(text, chat);
    } catch (...) {
        return "[" + std::to_string(text.size()) + " bytes not shown: they could not be masked]";
    }
}

std::string RedactText(std::string_view text) {
    return RedactOrHide(text, false);
}

std::string RedactChatText(std::string_view text) {
    return RedactOrHide(text, true);
}

std::string RedactedUrl(std::string_view url) {
    const auto query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    const auto fragment = url.find('#', query);
    std::string out(url.substr(0, query + 1));
    const std::string_view params =
        url.substr(query + 1, fragment == std::string_view::npos ? std::string_view::npos : fragment - query - 1);
    std::size_t at = 0;
    while (at <= params.size()) {
        const auto amp = std::min(params.find('&', at), params.size());
        const std::string_view pair = params.substr(at, amp - at);
        const auto eq = pair.find('=');
        const auto masked =
            eq == std::string_view::npos ? std::nullopt : MaskedValue(pair.substr(0, eq), pair.substr(eq + 1));
        if (masked)
            out += std::string(pair.substr(0, eq + 1)) + *masked;
        else
            out += pair;
        if (amp < params.size()) out += '&';
        at = amp + 1;
    }
    if (fragment != std::string_view::npos) out += url.substr(fragment);
    return out;
}

}  // namespace Vyn::Utils
