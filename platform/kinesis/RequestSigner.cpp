/*
 * Turns a request, credentials and a time into the headers that have to go with the request. Sign
 * splits the URL, lists the headers it adds, merges them with the caller's into the canonical
 * text, hashes that text and signs the hash with the key SigningKey derives. The helpers before it
 * fix one spelling for path, query and header values, because the service must arrive at the same
 * bytes for the signature to match. A single AmzDate result feeds the date header, the scope and
 * the key, so the three cannot disagree. Nothing is kept between calls.
 */
#include "platform/kinesis/RequestSigner.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/base/Digest.h"
#include "host/base/Text.h"

namespace Platform::Kinesis {

namespace {

constexpr const char* kAlgorithm = "AWS4-HMAC-SHA256";

// Every byte but letters, digits and "-._~" as "%XX" (upper-case), '/' too unless `keepSlash`.
std::string UriEncode(std::string_view text, bool keepSlash) {
    if (!keepSlash) return Host::WebRequest::EscapeFormText(text);
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t slash = text.find('/', at);
        // The last piece has no slash after it, and substr then takes npos as "to the end". "/a
        // b/c" goes through as "", "a b" and "c", with the slashes put back between them.
        out += Host::WebRequest::EscapeFormText(text.substr(at, slash == std::string_view::npos ? slash : slash - at));
        if (slash == std::string_view::npos) return out;
        out += '/';
        at = slash + 1;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" escapes decoded; a broken escape stays as it stands.
std::string UriDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so "%4" at the end stays as it is. "%2F" gives 2 *
        // 16 + 15 = 47, the byte '/'.
        const int hi = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(text[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct UrlParts {
    std::string host;  // with a port that is not the scheme's default
    std::string path;
    // Without its '?'; the path keeps its leading '/' and may be empty.
    std::string query;
};

UrlParts SplitUrl(const std::string& url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) throw std::invalid_argument("not an absolute URL: " + url);
    const std::string scheme = Host::TextUtil::ToLowerAscii(url.substr(0, schemeEnd));
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
    UrlParts parts;
    parts.host = Host::TextUtil::ToLowerAscii(url.substr(hostStart, hostEnd - hostStart));
    // User information before the host would end up in the signed Host header, so a URL with '@'
    // there is refused like one with an empty host.
    if (parts.host.empty() || parts.host.find('@') != std::string::npos)
        throw std::invalid_argument("the URL names no plain host: " + url);
    const std::string defaultPort = scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
    if (!defaultPort.empty() && parts.host.ends_with(defaultPort))
        parts.host.resize(parts.host.size() - defaultPort.size());
    // A '?' behind the '#' belongs to the fragment, so the query's start is capped at the
    // fragment's.
    const std::size_t fragment = std::min(url.find('#', hostEnd), url.size());
    const std::size_t queryAt = std::min(url.find('?', hostEnd), fragment);
    parts.path = url.substr(hostEnd, queryAt - hostEnd);
    if (queryAt < fragment) parts.query = url.substr(queryAt + 1, fragment - queryAt - 1);
    return parts;
}

// Each segment of the path as it goes on the wire, encoded once more; "/" for none.
std::string CanonicalUri(const std::string& path) {
    // Escapes already in the path are escaped again: "/a%20b" becomes "/a%2520b".
    return path.empty() ? "/" : UriEncode(path, true);
}

// Name=value pairs, each part decoded and encoded again, sorted by name, then value.
std::string CanonicalQuery(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t at = 0;
    while (at <= query.size() && !query.empty()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string_view field(query.data() + at, end - at);
        if (!field.empty()) {
            const std::size_t eq = field.find('=');
            const std::string_view name = field.substr(0, eq);
            // A field without '=' counts as a name with an empty value, so "b&a=1" comes out as
            // "a=1&b=".
            const std::string_view value = eq == std::string_view::npos ? std::string_view() : field.substr(eq + 1);
            // Decoding first brings escaped and plain spellings together ("%7E" and "~" both end
            // as "~") and keeps an escape from being escaped twice.
            fields.emplace_back(UriEncode(UriDecode(name), false), UriEncode(UriDecode(value), false));
        }
        at = end + 1;
    }
    std::sort(fields.begin(), fields.end());
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += name + "=" + value;
    }
    return out;
}

// Leading and trailing blanks gone, runs of blanks inside as one.
std::string TrimmedValue(std::string_view value) {
    std::string out;
    bool blank = false;
    for (const char c : value) {
        if (c == ' ' || c == '\t') {
            // A blank is only noted here and written before the next other character, which drops
            // trailing ones. While nothing has been written it is not even noted, which drops
            // leading ones.
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

}  // namespace

std::string AmzDate(std::int64_t utcMilliseconds) {
    // Division truncates toward zero, so a negative time with a remainder goes one second further
    // down: -1500 ms gives -1 - 1 = -2.
    const auto seconds = static_cast<std::time_t>(utcMilliseconds / 1000 - (utcMilliseconds % 1000 < 0 ? 1 : 0));
    std::tm tm{};
    // gmtime_r fills the local tm; gmtime would share a static one between threads.
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

Host::Bytes SigningKey(std::string_view secretKey, std::string_view date, std::string_view region,
                       std::string_view service) {
    // Each digest is the key of the next step, so the order of the parts matters and the result
    // fits only this date, region and service.
    Host::Bytes key = Host::Digest::HmacSha256("AWS4" + std::string(secretKey), date);
    for (const std::string_view part : {region, service, std::string_view("aws4_request")})
        key = Host::Digest::HmacSha256(key, part);
    return key;
}

SignedRequest Sign(const SigningRequest& request, const SigningCredentials& credentials) {
    const UrlParts url = SplitUrl(request.url);
    const std::string amzDate = AmzDate(request.utcMilliseconds);
    const std::string date = amzDate.substr(0, 8);

    SignedRequest signedRequest;
    signedRequest.headers.emplace_back("Host", url.host);
    signedRequest.headers.emplace_back("X-Amz-Date", amzDate);
    if (!credentials.sessionToken.empty())
        signedRequest.headers.emplace_back("X-Amz-Security-Token", credentials.sessionToken);

    // Lower-case names in order, values of one name joined by ",".
    std::vector<std::pair<std::string, std::string>> headers;
    // Authorization is not among these yet: it carries the signature and so cannot be covered by
    // it.
    const Host::WebHeaders* const lists[] = {&request.headers, &signedRequest.headers};
    for (const Host::WebHeaders* list : lists)
        for (const auto& [name, value] : *list)
            headers.emplace_back(Host::TextUtil::ToLowerAscii(name), TrimmedValue(value));
    // Stable, so that values of one name keep their given order, the caller's ahead of those added
    // here, when they are joined below.
    std::stable_sort(headers.begin(), headers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string canonicalHeaders;
    std::string signedHeaders;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        if (i > 0 && headers[i].first == headers[i - 1].first) {
            // Overwrites the newline that closed the previous value: "a:1\n" followed by the value
            // "2" becomes "a:1,2\n". The name is not listed a second time in signedHeaders.
            canonicalHeaders.back() = ',';
            canonicalHeaders += headers[i].second + "\n";
            continue;
        }
        canonicalHeaders += headers[i].first + ":" + headers[i].second + "\n";
        if (!signedHeaders.empty()) signedHeaders += ';';
        signedHeaders += headers[i].first;
    }

    // canonicalHeaders already ends with a newline, so the one added after it leaves a blank line
    // before the list of names.
    signedRequest.canonicalRequest = request.method + "\n" + CanonicalUri(url.path) + "\n" + CanonicalQuery(url.query) +
                                     "\n" + canonicalHeaders + "\n" + signedHeaders + "\n" +
                                     Host::Digest::Sha256Hex(request.body);
    const std::string scope = date + "/" + request.region + "/" + request.service + "/aws4_request";
    signedRequest.stringToSign = std::string(kAlgorithm) + "\n" + amzDate + "\n" + scope + "\n" +
                                 Host::Digest::Sha256Hex(signedRequest.canonicalRequest);
    signedRequest.signature = Host::Digest::HmacSha256Hex(
        SigningKey(credentials.secretKey, date, request.region, request.service), signedRequest.stringToSign);
    signedRequest.headers.emplace_back(
        "Authorization", std::string(kAlgorithm) + " Credential=" + credentials.accessKeyId + "/" + scope +
                             ", SignedHeaders=" + signedHeaders + ", Signature=" + signedRequest.signature);
    return signedRequest;
}

}  // namespace Platform::Kinesis
