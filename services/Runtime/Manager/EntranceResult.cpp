#include "services/Runtime/Manager/EntranceResult.h"

#include <stdexcept>

namespace sdkvyn::Runtime::Manager {

namespace {
template <typename T>
void Read(const nlohmann::json& object, const char* key, T& field) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    } else if (!it->is_number_integer()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not an integer");
    }
    field = it->get<T>();
}
}  // namespace

EntranceResult EntranceResult::FromJson(const nlohmann::json& object) {
    if (!object.is_object()) throw std::runtime_error("the entrance is not an object");
    EntranceResult r;
    Read(object, "battle_report_cdn_url", r.BattleReportCdnUrl);
    Read(object, "bundle_id", r.BundleId);
    if (const auto it = object.find("bundle_source"); it != object.end()) {
        if (!it->is_array()) throw std::runtime_error("\"bundle_source\" is not a list");
        for (const auto& entry : *it) {
            if (!entry.is_object()) throw std::runtime_error("a \"bundle_source\" entry is not an object");
            BundleSourceItem item;
            Read(entry, "name", item.Name);
            Read(entry, "update_type", item.UpdateType);
            Read(entry, "version", item.Version);
            r.BundleSource.push_back(std::move(item));
        }
    }
    Read(object, "cdn_url", r.CdnUrl);
    Read(object, "channel", r.Channel);
    Read(object, "client_ip", r.ClientIp);
    Read(object, "client_version", r.ClientVersion);
    Read(object, "download_url", r.DownloadUrl);
    Read(object, "flag_debug", r.FlagDebug);
    Read(object, "gate_addr", r.GateAddr);
    Read(object, "hotfix", r.Hotfix);
    Read(object, "iso_code", r.IsoCode);
    Read(object, "min_compatible_version", r.MinCompatibleVersion);
    Read(object, "mt_end_at_ts", r.MtEndAtTs);
    Read(object, "mt_reason", r.MtReason);
    Read(object, "mt_start_at_ts", r.MtStartAtTs);
    Read(object, "now_ts", r.NowTs);
    Read(object, "open_ts", r.OpenTs);
    Read(object, "remote_dyn_res_version", r.RemoteDynResVersion);
    Read(object, "res_version", r.ResVersion);
    Read(object, "sdk_config", r.SdkConfig);
    Read(object, "server_now_ts_millisecond", r.ServerNowTsMillisecond);
    Read(object, "sign", r.Sign);
    return r;
}

}  // namespace sdkvyn::Runtime::Manager
