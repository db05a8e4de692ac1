#include "services/Runtime/Utils/NetStats/HttpStatsManager.h"

#include "host/base/Clock.h"
#include "host/base/Format.h"
#include "host/engine/Engine.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/NetStats/CacheHelper.h"
#include "services/Runtime/Utils/NetStats/StatsRun.h"
#include "services/Runtime/Utils/NetStats/UploadHelper.h"

namespace Vyn::Utils::NetStats {

namespace {
RunShared<StatsRun> g_run;
}  // namespace

std::shared_ptr<StatsRun> TheStatsRun() {
    auto run = g_run.Get();
    if (!run || run->cache) return run;
    // Made once, on the main thread (Get answers other threads only with a run already made).
    Host::ThreadPool* pool = nullptr;
    if (Host::Engine* engine = Host::Engine::Current()) pool = &engine->pool();
    run->cache = std::make_shared<CacheHelper>(Host::Clock::UtcUnixMilliseconds(),
                                               GlobalUtil::Slots()->sHttpStatsPath.Get(), pool);
    run->pool = pool;
    if (V3SDKManager* hub = V3SDKManager::Instance()) {
        std::weak_ptr<CacheHelper> weak = run->cache;
        hub->RegisterEvent(
            V3SDKManager::V3EventType::OnApplicationEnterBackground,
            [weak](const V3SDKManager::EventArgs&) {
                if (auto cache = weak.lock()) cache->OnBackgroundChanged();
            },
            run.get());
    }
    return run;
}

std::shared_ptr<CacheHelper> HttpStatsManager::_cacheHelper() {
    if (auto live = g_run.Live(); live && live->cache) return live->cache;
    if (!Host::Threads::IsMainThread()) return nullptr;
    auto run = TheStatsRun();
    return run ? run->cache : nullptr;
}

HttpStatsManager::HttpStatsRequest::HttpStatsRequest(std::string url, std::optional<std::string> method,
                                                     std::string serviceName, std::shared_ptr<CacheHelper> cache)
    : _url(std::move(url)),
      _method(std::move(method)),
      _serviceName(std::move(serviceName)),
      _cache(std::move(cache)) {}

void HttpStatsManager::HttpStatsRequest::OnStart() {
    _reqMillis = Host::Clock::UtcUnixMilliseconds();
}

void HttpStatsManager::HttpStatsRequest::OnFinish(std::int32_t httpCode, const std::optional<std::string>& result) {
    if (_cache) _cache->Put(_url, _method, _serviceName, _reqMillis, httpCode, result);
}

std::shared_ptr<HttpStatsManager::HttpStatsRequest> HttpStatsManager::CreateStatsRequest(
    const std::string& url, const std::optional<std::string>& method, const std::string& serviceName) {
    return std::make_shared<HttpStatsRequest>(url, method, serviceName, _cacheHelper());
}

void HttpStatsManager::UploadFileIfNeed() {
    try {
        UploadHelper::UploadFileIfNeed();
    } catch (const std::exception& e) {
        if (LogUtil* log = LogUtil::I()) log->Log(Host::Format("upload httpStats file exception.{0}", e.what()), TAG);
    }
}

}  // namespace Vyn::Utils::NetStats
