// Vyn::Utils::NetStats::HttpStatsManager: what the transports call to measure every request they
// send: a measuring object made when the request starts and finished when its answer arrives,
// whose record joins this run's statistics queue; and the start of the upload of earlier runs'
// files. CreateStatsRequest and UploadFileIfNeed: the main thread; the rest: any thread. Declared
// below the transports; its run is Core/HttpStatsManager.cpp, which follows the hub's background
// event.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Vyn::Utils::NetStats {

class CacheHelper;

class HttpStatsManager {
public:
    static constexpr const char* TAG = "HttpStats";
    static constexpr bool Enable = true;

    class HttpStatsRequest {
    public:
        HttpStatsRequest(std::string url, std::optional<std::string> method, std::string serviceName,
                         std::shared_ptr<CacheHelper> cache);
        // Now is the start.
        void OnStart();
        // Hands the request and its outcome to the queue.
        void OnFinish(std::int32_t httpCode, const std::optional<std::string>& result);

        std::string _url;
        std::optional<std::string> _method;
        std::string _serviceName;
        std::int64_t _reqMillis = 0;

    private:
        std::shared_ptr<CacheHelper> _cache;
    };

    // Nothing is recorded until OnFinish. Null without a running host.
    static std::shared_ptr<HttpStatsRequest> CreateStatsRequest(const std::string& url,
                                                                const std::optional<std::string>& method,
                                                                const std::string& serviceName);
    static void UploadFileIfNeed();

    // The running host's queue and writer, made on first use on the main thread (else null).
    static std::shared_ptr<CacheHelper> _cacheHelper();
};

}  // namespace Vyn::Utils::NetStats
