// The hub's start-up: the race of the name-service addresses, the init time-out, the device
// identity, the channel SDK, the name service and the one answer to the app; the content-delivery
// probe; the device slots; the version and the pass-throughs.
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "host/base/CaughtException.h"
#include "host/base/Format.h"
#include "host/base/Log.h"
#include "host/base/Text.h"
#include "host/base/Threads.h"
#include "host/device/SystemInfo.h"
#include "services/Runtime/Auth/AntiAddictionManager.h"
#include "services/Runtime/Auth/SDKAuthParameterTool.h"
#include "services/Runtime/Channel/VynSdk.h"
#include "services/Runtime/Core/HotUpdateLoader.h"
#include "services/Runtime/Core/TimerManager.h"
#include "services/Runtime/Core/UploadLogUtil.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Core/VynSwitch.h"
#include "services/Runtime/Endpoints/PlainHttp.h"
#include "services/Runtime/Foundation/Foundation.h"
#include "services/Runtime/Network/Http2.h"
#include "services/Runtime/Push/SDKPush.h"
#include "services/Runtime/Utils/CommonUtil.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/Names.h"
#include "services/Runtime/Utils/NetStats/HttpStatsManager.h"
#include "services/Runtime/Utils/VYNLifeCycleDelegator.h"
#include "services/Runtime/Utils/VynSettings.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
void Log(const std::string& message) {
    if (Utils::LogUtil* log = Utils::LogUtil::I()) log->Log(message);
}

void KeyLog(const std::string& message) {
    if (const auto upload = Utils::UploadLogUtil::Instance())
        upload->UploadKeyLogs(Utils::UploadLogUtil::V3SdkManagerInit, message, "");
}

std::string JsonText(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

void V3SDKManager::Init(SDKAppInfo info, ManagerCallback callback, FoundationCallback foundationCallback) {
    HOST_MAIN_THREAD_ONLY("V3SDKManager::Init");
    KeyLog("V3SDKManager...init called.");
    Log("V3SDKManager...init");
    auto run = std::make_shared<InitRun>();
    for (const std::string* address : {&info.NameAddress, &info.NameAddress2, &info.NameAddress3})
        if (!Host::TextUtil::IsNullOrWhiteSpace(*address)) run->nameAddressList.push_back(*address);
    if (run->nameAddressList.empty()) {
        Host::Log::Warning("Name address list count less than zero, Check and set it into SDKAppInfo.");
        if (callback) callback(false, kEmptyNameAddressMessage, "");
        if (foundationCallback) foundationCallback(false);
        return;
    }
    Utils::VynSettings::ReportPlaceholders();
    if (Utils::VynSettings::Current()->allowPlainHttp) PlainHttp::Allow(true);
    if (const auto slots = Utils::GlobalUtil::Slots())
        slots->sTargetInfo.Set(
            Host::TextUtil::ToLowerAscii(Host::TextUtil::Trim(Utils::VynSettings::Current()->targetWord)));
    RegisterUpdate();
    Utils::VYNLifeCycleDelegator::CheckInstance();
    appInfo = info;
    SDKAppInfo::Use(info);
    run->callback = std::move(callback);
    run->foundationCallback = std::move(foundationCallback);
    initRun = run;
    if (info.CDNUrls && !info.CDNUrls->empty()) CdnRouteSelect(*info.CDNUrls);

    ResetTimeoutTimer();
    if (info.InitTimeOut.count() != 0) {
        // Whole seconds of the time-out; below one second the timer service refuses it.
        const auto seconds = static_cast<float>(info.InitTimeOut.count() / 1000);
        if (const auto timers = Utils::TimerManager::Instance())
            timers->RegisterTimer(
                _timeoutTimerId, seconds,
                [run] {
                    if (V3SDKManager* hub = Instance()) hub->OnInitTimeout(run);
                },
                -1, true);
    }
    Foundation::Init(true, [run](bool success) {
        if (V3SDKManager* hub = Instance()) hub->OnFoundationDone(run, success);
    });
    VynSdk::Init();
    SdkInternalInit();
    SDKAuthParameterTool::LoadVynConfig();
    SDKPush::ClearBadgeNumber();
    // Not awaited: the stored package loads while the start-up goes on.
    if (HotUpdateLoader* loader = HotUpdateLoader::Instance()) loader->LoadLocalDll().Forget();
}

void V3SDKManager::OnFoundationDone(const std::shared_ptr<InitRun>& run, bool success) {
    Log(std::string("Finish init foundation.succeed=") + (success ? "True" : "False"));
    if (!run->callback) return;
    run->nameChosen = false;
    run->nameFailures = 0;
    const SDKAppInfo info = appInfo;
    for (const std::string& address : run->nameAddressList)
        Names::SharedInstance().GetSDKSwitch(info.GameId, info.GameVersion, info.Env,
                                             [run](bool ok, const std::string&, const std::string& probed) {
                                                 if (V3SDKManager* hub = Instance())
                                                     hub->OnSwitchAnswer(run, ok, probed);
                                             },
                                             address);
    if (run->foundationCallback) run->foundationCallback(success);
}

void V3SDKManager::OnSwitchAnswer(const std::shared_ptr<InitRun>& run, bool success, const std::string& address) {
    if (!run->callback || run->nameChosen) return;
    Names& names = Names::SharedInstance();
    const auto& list = run->nameAddressList;
    if (success && names.NameIndex == Names::DefaultNameIndex) {
        run->nameChosen = true;
        Log("GetSDKSwitch success, address = " + address);
        const auto it = std::find(list.begin(), list.end(), address);
        names.NameIndex = it == list.end() ? 0 : static_cast<std::int32_t>(it - list.begin());
    } else {
        ++run->nameFailures;
    }
    if (!run->nameChosen && run->nameFailures < list.size()) return;
    const std::string chosen = run->nameChosen ? address : list.front();
    // Answers after this one change only the switches.
    run->nameChosen = true;
    names.CurrentNameAddress = chosen;
    const SDKAppInfo info = appInfo;
    names.Init(
        info.GameId, info.GameVersion, info.Env,
        [run](bool ok, const std::string& message) {
            if (V3SDKManager* hub = Instance()) hub->OnNamesDone(run, ok, message);
        },
        chosen, false);
}

void V3SDKManager::OnNamesDone(const std::shared_ptr<InitRun>& run, bool success, const std::string& message) {
    Log("V3SDKManager...init finish");
    isInit = false;
    std::string answerMessage = message;
    std::string data = "Name Init Failed!";
    bool answerSuccess = success;
    try {
        if (success) {
            const auto json = nlohmann::json::parse(message);
            if (!json.is_object()) throw std::runtime_error("the name service's answer is not an object");
            answerMessage = JsonText(json, "message");
            data = JsonText(json, "data");
        }
        if (HotUpdateLoader* loader = HotUpdateLoader::Instance()) loader->SlientDownloadDll().Forget();
        Utils::NetStats::HttpStatsManager::UploadFileIfNeed();
        isInit = success;
    } catch (...) {
        const std::string e = Host::CaughtException::Current().message;
        Log("V3SDKManager...init finish e:" + e);
        answerSuccess = false;
        answerMessage = Host::Format("Init Exception:{0}", e);
        data = e;
        isInit = false;
    }
    ResetTimeoutTimer();
    if (auto callback = std::exchange(run->callback, nullptr)) callback(answerSuccess, answerMessage, data);
    KeyLog(answerSuccess ? std::string("sdkInt success") : "sdkInt fail:" + data);
}

void V3SDKManager::OnInitTimeout(const std::shared_ptr<InitRun>& run) {
    Log(kInitTimeoutMessage);
    ResetTimeoutTimer();
    VynThreadMgr::RunInMainThread([run] {
        KeyLog(kInitTimeoutMessage);
        if (auto callback = std::exchange(run->callback, nullptr)) callback(false, kInitTimeoutMessage, "");
    });
}

void V3SDKManager::CdnRouteSelect(const std::vector<std::string>& cdnUrls) {
    cdnFailures = 0;
    const std::size_t count = cdnUrls.size();
    for (const std::string& address : cdnUrls) {
        const std::string probe = address + (address.ends_with('/') ? "" : "/") + ".well-known/ok.txt";
        Names::SharedInstance().CdnRequest(
            probe,
            [count](bool good, const std::string& message, const std::string& cdnUrl) {
                V3SDKManager* hub = Instance();
                if (!hub || hub->cdnChosen) return;
                Names& names = Names::SharedInstance();
                if (good && Host::TextUtil::IsNullOrWhiteSpace(names.TheFastCdnUrl)) {
                    hub->cdnChosen = true;
                    names.TheFastCdnUrl = cdnUrl;
                    Host::Log::Info("[sdkvyn] GetSDKCdn success, address = " + cdnUrl);
                    return;
                }
                Host::Log::Error("[sdkvyn] GetSDKCdn single fail, address = " + cdnUrl + ", message: " + message);
                if (++hub->cdnFailures == count) Host::Log::Error("[sdkvyn] GetSDKCdn all failed, message: " + message);
            },
            address);
    }
}

void V3SDKManager::ResetTimeoutTimer() {
    if (const auto timers = Utils::TimerManager::Instance()) timers->UnregisterTimer(_timeoutTimerId);
}

void V3SDKManager::SdkInternalInit() {
    const auto slots = Utils::GlobalUtil::Slots();
    if (!slots) return;
    try {
        slots->sBundleId.Set(Utils::CommonUtil::GetBundleId());
        slots->sDeviceInfo.Set(Foundation::DeviceInfo());
        slots->sDeviceId.Set(Host::SystemInfo::DeviceUniqueIdentifier());
        slots->sOSVersion.Set(Foundation::OSVersion());
        slots->sLocaleCountryCode.Set(Foundation::LocaleCountryCode());
        slots->sLocaleLanguageCode.Set(Foundation::LocaleLanguageCode());
        slots->sVPNConnectState.Set(Foundation::IsVPNConnected());
    } catch (...) {
        Log("Exception vyn internal init.e=" + Host::CaughtException::Current().message);
    }
}

std::string V3SDKManager::GetSDKVersion() const {
    if (ISDKManager && VynSwitch::GetSwitch(VynSwitch::Key_HotUpdate, false)) return ISDKManager->HotUpdateVersion();
    return Version;
}

void V3SDKManager::ExitGame(ManagerCallback callback) {
    VynSdk::ExitGame(std::move(callback));
}

bool V3SDKManager::HasChannelExitDialog() {
    return VynSdk::HasChannelExitDialog();
}

void V3SDKManager::SetCommonCallback(SDKLogin::ExitCallBack callBack) {
    Log(Host::Format("Set common callback.{0}", callBack != nullptr));
    VynSdk::SetAntiAddictionListener(callBack);
    VynSdk::SetMustUpdateListener(callBack);
    VynSdk::SetRejectPrivacyListener(callBack);
    if (AntiAddictionManager* manager = AntiAddictionManager::Instance()) manager->ExitCallBack = callBack;
}

void V3SDKManager::SetOnLogoutRequestedCallback(SDKLogin::LogoutRequestedCallback callBack) {
    Log(Host::Format("Set on logout requested callback.{0}", callBack != nullptr));
    VynSdk::SetOnLogoutRequestedCallback(std::move(callBack));
}

void V3SDKManager::SetGooglePlayServiceCheck(bool enable) {
    if (const auto slots = Utils::GlobalUtil::Slots()) slots->sGooglePlayServiceCheck.Set(enable);
}

void V3SDKManager::CancelRequest(Host::WebRequest* request) {
    Http2::Abort(request);
}

}  // namespace Vyn
