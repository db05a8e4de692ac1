// Qor::Entrance: the entrance configuration the services gateway gives this app, or the same record
// from the local override file "/Entrance.json" in the persistent folder. The request sequence
// retries attempts that end without an answer (6 s each, four at most, a 2 s pause after the third
// and the fourth), raises the app's events and keeps the record (for the running host); the typed
// getters read the settings object inside its SdkConfig text. Main thread, except subscribing to
// the events.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/routine/Task.h"
#include "services/Runtime/Manager/EntranceResult.h"

namespace SDK {

// The request sequence's failure ("Network Timeout", "Failed to request entrance", or the
// gateway's error text).
class EntranceTimeOutException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace SDK

namespace Qor {

// An event whose handler list is swapped whole, so that any thread may subscribe and unsubscribe.
template <typename... Args>
class EntranceEvent {
public:
    using Handler = std::function<void(Args...)>;
    // A key to remove the handler with.
    std::uint64_t Add(Handler handler) {
        const std::uint64_t key = next_.fetch_add(1) + 1;
        Change([&](List& list) { list.emplace_back(key, std::move(handler)); });
        return key;
    }
    void Remove(std::uint64_t key) {
        Change([&](List& list) { std::erase_if(list, [key](const auto& e) { return e.first == key; }); });
    }
    void Clear() { list_.store(std::make_shared<const List>()); }
    void Raise(Args... args) const {
        const auto list = list_.load();
        for (const auto& entry : *list) entry.second(args...);
    }

private:
    using List = std::vector<std::pair<std::uint64_t, Handler>>;
    template <typename F>
    void Change(F&& change) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            change(*next);
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<std::uint64_t> next_{0};
};

class Entrance {
public:
    using EntranceResult = sdkvyn::Runtime::Manager::EntranceResult;
    static constexpr float kAttemptSeconds = 6.0f;
    static constexpr float kRetryPauseSeconds = 2.0f;
    static constexpr int kMaxAttempts = 4;

    static EntranceEvent<const EntranceResult&> OnEntrance;
    static EntranceEvent<> RequestEntranceFailedAfterRetries;
    static EntranceEvent<bool> RequestEntranceFinished;

    // The request sequence: completes once an answer or the local file arrived; fails with
    // SDK::EntranceTimeOutException after four attempts without one, or with the gateway's error
    // text when it answered with an error.
    static Host::Task<> EntranceReq();
    // Applies the local override file when it exists (true); a bad file throws std::runtime_error
    // with the reason and applies nothing.
    static bool GetLocalEntranceInfo();
    static std::string LocalEntranceFile();

    static const std::optional<EntranceResult>& EntranceResult_();
    static const std::optional<EntranceResult>& entranceInfo() { return EntranceResult_(); }
    static const std::string& ErrorMsg();
    static bool IsLocal();
    static bool EntranceFetched();

    static std::string ClientIP();
    // Empty before a record was applied.
    static std::string GatewayAddress();
    static std::string LocaleCountryCode();

    // The value under `key` read as T (a JSON number serves a float, an array a list); `def` for no
    // map or no key. A value that is no T throws nlohmann::json::exception.
    template <typename T>
    static T GetValue(const std::optional<nlohmann::json>& map, const std::string& key, T def) {
        if (!map || !map->is_object()) return def;
        const auto it = map->find(key);
        if (it == map->end()) return def;
        return it->template get<T>();
    }
    template <typename T>
    static T GetValueFromSDKConfig(const std::string& key, T def) {
        return GetValue<T>(SDKConfig(), key, std::move(def));
    }
    static const std::optional<nlohmann::json>& SDKConfig();

    static std::string BackupGatewayAddress() { return GetValueFromSDKConfig<std::string>("back_up_gate_addr", ""); }
    static bool EnableDomesticAnonymousLogin() { return GetValueFromSDKConfig("enable_cn_anonymous_login", false); }
    static bool EnableDomesticCertification() { return GetValueFromSDKConfig("enable_cn_certification", true); }
    static bool EnableAccountSwitch() { return GetValueFromSDKConfig("enable_account_switch", true); }
    static float CDNDelayThreshold() { return GetValueFromSDKConfig("cdn_delay_threshold", 0.0f); }
    static bool EnableDownloadStatistics() { return GetValueFromSDKConfig("enable_download_statistics", false); }
    static bool EarlyHotfixPatch() { return GetValueFromSDKConfig("early_patch", false); }
    static bool InitCacheDataSync() { return GetValueFromSDKConfig("cache_watcher_collect_sync", false); }
    static std::optional<std::map<std::string, std::string>> PreDownloadingConfig();
    static std::optional<std::vector<std::int32_t>> GPMEnabledServers();

    // Applies a record: keeps it, reads its SdkConfig (a parse error throws after the record was
    // kept), raises OnEntrance.
    static void OnEntranceAck(const EntranceResult& record);

private:
    static Host::Task<> SDKEntranceReq();
};

}  // namespace Qor
