#include "integration/Script/SDK/Entrance.h"

#include <exception>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/SDK/SDKManager.h"
#include "core/Runtime/Utils/NetUtils.h"
#include "host/assets/ContentFile.h"
#include "host/base/Log.h"
#include "host/base/OperationCanceled.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/TaskCompletionSource.h"
#include "host/routine/TaskWaits.h"
#include "host/routine/WhenAny.h"
#include "host/storage/Folders.h"
#include "integration/Script/Analytics/SDKStatistics.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace Qor {

EntranceEvent<const Entrance::EntranceResult&> Entrance::OnEntrance;
EntranceEvent<> Entrance::RequestEntranceFailedAfterRetries;
EntranceEvent<bool> Entrance::RequestEntranceFinished;

namespace {
struct State {
    State() = default;
    explicit State(Host::EngineContext&) {}
    std::optional<Entrance::EntranceResult> entranceInfo;
    std::optional<nlohmann::json> sdkConfig;
    std::string errorMsg;
    bool entranceFetched = false;
    // The latest answer reported an error: the sequence ends failed.
    bool answerFailed = false;
    bool isLocal = false;
};
Host::EngineLocal<State> g_state;

State& TheState() {
    static State detached;
    State* state = g_state.Get();
    return state ? *state : detached;
}

// An application log of this class: no further arguments, no device information.
void AppLog(const std::string& eventName, const std::string& parameter) {
    if (auto* statistics = SDKManager::Get<SDKStatistics>())
        statistics->TraceApplicationLog(eventName, parameter, std::nullopt, false);
}

void Debug(const std::string& line, const char* tag) {
    if (D::I()) D::Log(std::string("[") + tag + "] " + line);
}
}  // namespace

const std::optional<Entrance::EntranceResult>& Entrance::EntranceResult_() {
    return TheState().entranceInfo;
}
const std::string& Entrance::ErrorMsg() {
    return TheState().errorMsg;
}
bool Entrance::IsLocal() {
    return TheState().isLocal;
}
bool Entrance::EntranceFetched() {
    return TheState().entranceFetched;
}
const std::optional<nlohmann::json>& Entrance::SDKConfig() {
    return TheState().sdkConfig;
}

std::string Entrance::LocalEntranceFile() {
    return Host::Folders::Persistent() + "/Entrance.json";
}

std::string Entrance::ClientIP() {
    const auto& info = TheState().entranceInfo;
    return info && !info->ClientIp.empty() ? info->ClientIp : NetUtils::GetIPAddress();
}

std::string Entrance::GatewayAddress() {
    const auto& info = TheState().entranceInfo;
    return info ? info->GateAddr : std::string();
}

std::string Entrance::LocaleCountryCode() {
    const auto& info = TheState().entranceInfo;
    return info && !info->IsoCode.empty() ? info->IsoCode : Vyn::Foundation::LocaleCountryCode();
}

std::optional<std::map<std::string, std::string>> Entrance::PreDownloadingConfig() {
    const auto& config = SDKConfig();
    if (!config || !config->contains("bundle_source")) return std::nullopt;
    return config->at("bundle_source").get<std::map<std::string, std::string>>();
}

std::optional<std::vector<std::int32_t>> Entrance::GPMEnabledServers() {
    const auto& config = SDKConfig();
    if (!config || !config->contains("gpm_enabled_servers")) return std::nullopt;
    return config->at("gpm_enabled_servers").get<std::vector<std::int32_t>>();
}

void Entrance::OnEntranceAck(const EntranceResult& record) {
    State& state = TheState();
    state.entranceInfo = record;
    if (!record.SdkConfig.empty()) {
        nlohmann::json parsed;
        try {
            parsed = nlohmann::json::parse(record.SdkConfig);
        } catch (const std::exception&) {
            AppLog("OnEntranceAck", "MiniJSON.Deserialize error json.SdkConfig:" + record.SdkConfig);
            throw;
        }
        if (parsed.is_object()) state.sdkConfig = std::move(parsed);
    }
    OnEntrance.Raise(record);
}

Host::Task<> Entrance::EntranceReq() {
    State& state = TheState();
    state.entranceFetched = false;
    state.answerFailed = false;
    int count = 0;
    Debug("EntranceReq", "EntranceReq");
    for (;;) {
        if (TheState().entranceFetched || count >= kMaxAttempts) {
            const bool ok = TheState().entranceFetched && !TheState().answerFailed;
            RequestEntranceFinished.Raise(ok);
            if (ok) co_return;
            if (TheState().entranceFetched) throw SDK::EntranceTimeOutException(TheState().errorMsg);
            throw SDK::EntranceTimeOutException("Network Timeout");
        }
        ++count;
        std::exception_ptr failure;
        try {
            Host::Task<> attempt = SDKEntranceReq();
            co_await attempt;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            std::string text = "unknown failure";
            try {
                std::rethrow_exception(failure);
            } catch (const Host::OperationCanceled&) {
                text = "The operation was canceled.";
            } catch (const std::exception& e) {
                text = e.what();
            } catch (...) {
            }
            AppLog("EntranceReq", "SDKEntranceReq failed." + text);
            Host::Log::Error(text);
        }
        if (count >= 3 && !TheState().entranceFetched) {
            RequestEntranceFailedAfterRetries.Raise();
            Host::Task<> pause = Host::Delay(kRetryPauseSeconds);
            co_await pause;
        }
    }
}

Host::Task<> Entrance::SDKEntranceReq() {
    TheState().errorMsg.clear();
    Host::TaskCompletionSource<> answered;
    Vyn::V3SDKManager::GetPackagedEntrance(
        [answered](bool success, const std::optional<std::string>& message,
                   const std::optional<EntranceResult>& record) mutable {
            State& state = TheState();
            if (success && record) {
                Debug("OnEntranceAck:" + message.value_or(""), "SDKEntranceReq");
                try {
                    OnEntranceAck(*record);
                } catch (const std::exception& e) {
                    // The attempt then ends by its time-out.
                    Host::Log::Error(std::string("OnEntranceAck failed: ") + e.what());
                    return;
                }
                state.answerFailed = false;
            } else {
                if (success) AppLog("SDKEntranceReq", "status && data == null");
                state.errorMsg = message.value_or("");
                Host::Log::Error(state.errorMsg);
                if (state.errorMsg.empty()) {
                    AppLog("SDKEntranceReq", "ErrorMsg is null");
                    state.errorMsg = "Get PackagedEntrance failed.";
                }
                state.answerFailed = true;
            }
            state.entranceFetched = true;
            answered.TrySetResult();
        },
        "");
    std::vector<Host::Task<>> waits{answered.Task(), Host::Delay(kAttemptSeconds)};
    Host::Task<std::size_t> first = Host::WhenAny(std::move(waits));
    const std::size_t winner = co_await first;
    if (winner != 0) throw Host::OperationCanceled();
}

bool Entrance::GetLocalEntranceInfo() {
    const std::string path = LocalEntranceFile();
    const auto text = Host::ContentFile::Read(path);
    if (!text) return false;
    if (text->empty()) throw std::runtime_error("Get local entrance info failed, the file is empty.");
    const nlohmann::json object = nlohmann::json::parse(*text);
    if (!object.is_object() || object.empty())
        throw std::runtime_error("Get local entrance info failed, parse json error.");
    if (object.contains("error_code")) {
        const auto it = object.find("error_msg");
        const std::string message = it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
        throw std::runtime_error("Get local entrance info failed, error: " + message);
    }
    std::optional<EntranceResult> record;
    try {
        record = EntranceResult::FromJson(object);
    } catch (const std::exception&) {
    }
    if (!record) throw std::runtime_error("Get local entrance info failed, cannot convert to EntranceResult");
    Debug("Get local entrance info succeed: " + *text, "GetLocalEntranceInfo");
    OnEntranceAck(*record);
    State& state = TheState();
    state.entranceFetched = true;
    state.isLocal = true;
    RequestEntranceFinished.Raise(true);
    return true;
}

}  // namespace Qor
