// Vyn::Utils::NetStats::RequestData: one measured request of the services client, as the
// statistics file keeps it (one JSON object per line). Plain value; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vyn::Utils::NetStats {

struct RequestData {
    std::optional<std::string> ServiceName;  // lower-cased
    std::optional<std::string> Host;
    std::optional<std::string> Method;
    std::optional<std::string> Path;  // without the query
    std::optional<std::string> SdkVersion;
    std::optional<std::string> Result;
    std::int32_t HttpCode = 0;
    std::int64_t ReqMilli = 0;
    std::int64_t RspMilli = 0;  // when the record was made
    std::string UserAgent = GetUserAgent();

    // None for a blank address or service name, or an address that cannot be read (logged).
    static std::optional<RequestData> Create(const std::string& url, const std::optional<std::string>& method,
                                             const std::string& serviceName, std::int64_t reqMillis,
                                             std::int32_t httpCode, const std::optional<std::string>& result);
    static std::string GetUserAgent() { return "p_Android"; }

    // "RequestData: path=..., result=..., costTimeMs=..."
    std::string ToString() const;
    // The file's line, without its line end: members in the file's order, absent texts as null.
    std::string ToJson() const;
};

// The host and the path of an absolute address; false when it is none.
bool SplitUrl(const std::string& url, std::string& host, std::string& path);

}  // namespace Vyn::Utils::NetStats
