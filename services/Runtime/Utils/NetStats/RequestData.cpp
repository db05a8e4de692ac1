/*
 * Builds the record of one finished request and renders it for the log and for the statistics
 * file. Create checks its input, has SplitUrl cut the address into host and path, and stamps the
 * end time itself, so it has to be called when the answer arrives. ToJson then gives a single
 * line, which lets the file be read back line by line.
 */
#include "services/Runtime/Utils/NetStats/RequestData.h"

#include <nlohmann/json.hpp>

#include "host/base/AsciiText.h"
#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/base/Text.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/SDKVersion.h"

namespace Vyn::Utils::NetStats {

namespace {
nlohmann::ordered_json Text(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}
}  // namespace

// Works without a URL library: checks the scheme, cuts out the authority up to the first "/", "?"
// or "#", and strips user info and port from it. An authority of "u@h:8443" gives host "h". On
// false the two outputs may already have been written.
bool SplitUrl(const std::string& url, std::string& host, std::string& path) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return false;
    for (std::size_t i = 0; i < scheme; ++i) {
        // The scheme must begin with a letter; digits, "+", "-" and "." are accepted from the
        // second character on.
        const char c = url[i];
        const bool ok = std::isalpha(static_cast<unsigned char>(c)) ||
                        (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    const std::size_t start = scheme + 3;
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::string authority = url.substr(start, end - start);
    if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed IPv6 host contains colons itself, so it is cut at the closing bracket rather
    // than at the first colon.
    if (!authority.empty() && authority[0] == '[') {
        const auto close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty() || host.find(' ') != std::string::npos) return false;
    const std::size_t pathEnd = std::min(url.find_first_of("?#", end), url.size());
    // Query and fragment are left out, and an address that has nothing between host and query gets
    // "/".
    path = end < pathEnd ? url.substr(end, pathEnd - end) : "/";
    if (path.empty()) path = "/";
    return true;
}

std::optional<RequestData> RequestData::Create(const std::string& url, const std::optional<std::string>& method,
                                               const std::string& serviceName, std::int64_t reqMillis,
                                               std::int32_t httpCode, const std::optional<std::string>& result) {
    if (Host::TextUtil::IsNullOrWhiteSpace(url) || Host::TextUtil::IsNullOrWhiteSpace(serviceName)) return std::nullopt;
    RequestData data;
    std::string host;
    std::string path;
    if (!SplitUrl(url, host, path)) {
        if (LogUtil* log = LogUtil::I())
            log->Log(Host::Format("create requestData failed {0} ", "not an absolute address"), "HttpStats");
        return std::nullopt;
    }
    data.ServiceName = Host::TextUtil::ToLowerInvariant(serviceName);
    data.Host = host;
    data.Method = method;
    data.Path = path;
    data.SdkVersion = kSDKVersion;
    data.Result = result;
    data.HttpCode = httpCode;
    data.ReqMilli = reqMillis;
    // The duration is this time minus reqMillis, so the caller must take reqMillis from the same
    // UTC millisecond clock. A start of 1000 and an end of 1250 are logged as costTimeMs=250.
    data.RspMilli = Host::Clock::UtcUnixMilliseconds();
    return data;
}

std::string RequestData::ToString() const {
    return Host::Format("RequestData: path={0}, result={1}, costTimeMs={2}", Path.value_or(""), Result.value_or(""),
                        RspMilli - ReqMilli);
}

std::string RequestData::ToJson() const {
    nlohmann::ordered_json line;
    line["service"] = Text(ServiceName);
    line["host"] = Text(Host);
    line["method"] = Text(Method);
    line["path"] = Text(Path);
    line["sdk_version"] = Text(SdkVersion);
    line["result"] = Text(Result);
    line["http_code"] = HttpCode;
    line["req_unix_milli"] = ReqMilli;
    line["rsp_unix_milli"] = RspMilli;
    line["_ua"] = UserAgent;
    // The compact form escapes line breaks inside texts, which keeps a record on one line. Invalid
    // UTF-8 is replaced; the default handler would throw and make CacheHelper's write fail for the
    // whole batch.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Vyn::Utils::NetStats
