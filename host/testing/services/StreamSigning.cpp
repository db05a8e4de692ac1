/*
 * Checks request signatures in two steps that share no state: the Authorization header is split
 * into a SignatureHeader, then the signature is recomputed from the recorded request and that
 * header. The parser rejects bad input early, so the second step can join the scope fields and
 * walk the signed names without checking them again. Nothing here compares the two signatures; the
 * caller does that with the returned hex string.
 */
#include "host/testing/services/StreamSigning.h"

#include <algorithm>
#include <cctype>

#include "host/base/Digest.h"
#include "host/net/WebRequest.h"

namespace Host::Testing::Services {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char above 0x7f can be.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// RFC 3986 encoding: letters, digits and "-._~" stay, every other byte is "%XX" (upper case),
// '/' too unless `slash`.
std::string Encode(std::string_view text, bool slash) {
    std::string out;
    std::size_t at = 0;
    // With `slash` set, the text is escaped piece by piece and the separators are put back raw, so
    // "a b/c" gives "a%20b/c". Otherwise the loop never runs and the whole text is escaped at
    // once.
    for (std::size_t next; slash && (next = text.find('/', at)) != std::string_view::npos; at = next + 1)
        out += WebRequest::EscapeFormText(text.substr(at, next - at)) + "/";
    return out + WebRequest::EscapeFormText(text.substr(at));
}

// Outer blanks gone, inner runs of blanks as one.
std::string Squeezed(std::string_view value) {
    std::string out;
    for (const char c : value) {
        const bool blank = c == ' ' || c == '\t';
        // An empty `out` means a leading blank, and a space at its end means the run is already
        // represented. Tabs become spaces, so " a \t b " gives "a b".
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<SignatureHeader> ParseSignatureHeader(std::string_view header) {
    constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256 ";
    if (!header.starts_with(kAlgorithm)) return std::nullopt;
    header.remove_prefix(kAlgorithm.size());
    std::optional<std::string> credential, signedHeaders, signature;
    while (!header.empty()) {
        // Without a further comma, find gives npos and min turns it into the rest of the header.
        // The same clamp below keeps remove_prefix within the view.
        const std::size_t comma = std::min(header.find(','), header.size());
        const std::string_view part = Trim(header.substr(0, comma));
        header.remove_prefix(std::min(comma + 1, header.size()));
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view name = part.substr(0, eq);
        std::optional<std::string>* slot = name == "Credential"      ? &credential
                                           : name == "SignedHeaders" ? &signedHeaders
                                           : name == "Signature"     ? &signature
                                                                     : nullptr;
        // Rejects an unknown name, a second use of the same name and an empty value. The parts may
        // come in any order.
        if (!slot || *slot || eq + 1 == part.size()) return std::nullopt;
        *slot = std::string(part.substr(eq + 1));
    }
    if (!credential || !signedHeaders || !signature) return std::nullopt;

    SignatureHeader parsed;
    std::vector<std::string> scope;
    for (std::size_t at = 0;;) {
        const std::size_t slash = credential->find('/', at);
        scope.push_back(credential->substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    // Splitting keeps empty pieces, so a doubled slash is caught by the emptiness test. A slash
    // inside the key id makes six pieces and fails the count. The size test comes first because
    // the indexing relies on it.
    if (scope.size() != 5 || scope[4] != "aws4_request" || scope[1].size() != 8 ||
        std::any_of(scope.begin(), scope.end(), [](const std::string& s) { return s.empty(); }))
        return std::nullopt;
    parsed.accessKeyId = scope[0];
    parsed.date = scope[1];
    parsed.region = scope[2];
    parsed.service = scope[3];
    for (std::size_t at = 0;;) {
        const std::size_t semi = signedHeaders->find(';', at);
        parsed.signedHeaders.push_back(
            signedHeaders->substr(at, semi == std::string::npos ? std::string::npos : semi - at));
        if (semi == std::string::npos) break;
        at = semi + 1;
    }
    for (std::size_t i = 0; i < parsed.signedHeaders.size(); ++i) {
        const std::string& name = parsed.signedHeaders[i];
        // The strict comparison rejects duplicates as well as wrong order: "host;host" fails just
        // as "x-a;host" does.
        if (name.empty() || name != Lower(name) || (i > 0 && !(parsed.signedHeaders[i - 1] < name)))
            return std::nullopt;
    }
    // A SHA-256 HMAC is 32 bytes, hence 64 hex digits. Upper-case digits are refused.
    if (signature->size() != 64 || !std::all_of(signature->begin(), signature->end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
        }))
        return std::nullopt;
    parsed.signature = *signature;
    return parsed;
}

// Builds the canonical request, hashes it into the string to sign and signs that with the derived
// key. Every separator and newline counts, since one differing byte changes the whole result.
std::string ExpectedSignature(const RecordedRequest& request, const SignatureHeader& header,
                              const std::string& secretKey) {
    const std::string amzDate = request.Header("X-Amz-Date").value_or("");
    // The path arrives decoded: it is encoded for the wire, then once more.
    std::string canonical =
        request.method + "\n" + Encode(Encode(request.path.empty() ? "/" : request.path, true), true) + "\n";

    std::vector<std::pair<std::string, std::string>> query;
    for (const auto& [name, value] : request.query) query.emplace_back(Encode(name, false), Encode(value, false));
    // Sorting happens after encoding, because the order is defined on the encoded bytes. Equal
    // names are then ordered by value.
    std::sort(query.begin(), query.end());
    for (std::size_t i = 0; i < query.size(); ++i) canonical += (i ? "&" : "") + query[i].first + "=" + query[i].second;
    canonical += "\n";

    std::string names;
    for (const std::string& name : header.signedHeaders) {
        std::string joined;
        // Kept apart from `joined` because a header may be present with an empty value. Repeated
        // headers are joined in arrival order, so "a" and "b" give "a,b".
        bool found = false;
        for (const auto& [key, value] : request.headers) {
            if (Lower(key) != name) continue;
            joined += (found ? "," : "") + Squeezed(value);
            found = true;
        }
        if (!found) return {};
        canonical += name + ":" + joined + "\n";
        names += (names.empty() ? "" : ";") + name;
    }
    // Each header line already ends in a newline, so this one adds the blank line that closes the
    // header block.
    canonical += "\n" + names + "\n" + Digest::Sha256Hex(request.body);

    const std::string scope = header.date + "/" + header.region + "/" + header.service + "/aws4_request";
    const std::string toSign = "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + Digest::Sha256Hex(canonical);
    // Each HMAC result keys the next one, so the final key holds only for this date, region and
    // service. Changing the order of the steps gives a different key.
    Bytes key = Digest::HmacSha256("AWS4" + secretKey, header.date);
    key = Digest::HmacSha256(key, header.region);
    key = Digest::HmacSha256(key, header.service);
    key = Digest::HmacSha256(key, "aws4_request");
    return Digest::HmacSha256Hex(key, toSign);
}

}  // namespace Host::Testing::Services
