/*
 * Ties the app's context, the adapters and the services client together through one State that the
 * static methods share. Init stores the context and its provider there, starts the adapters and
 * then calls InitVYN, whose result lands in vynInitialized. RequestEntrance polls that value and
 * starts the client again after a failure. The ads have their own later start, InitMaxAds, which
 * picks up the player id that SetContext left in State. The recording methods use no State and
 * pass straight to the recorder.
 */
#include "integration/Script/SDK/SDKHandler.h"

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/SDK/SDKManager.h"
#include "common/Runtime/Settings/ProjectSettings.h"
#include "host/base/Log.h"
#include "host/device/AppInfo.h"
#include "host/loop/EngineLocal.h"
#include "host/routine/TaskWaits.h"
#include "integration/Script/SDK/Entrance.h"
#include "integration/Script/SDK/FirebaseCrashlytics.h"
#include "integration/Script/SDK/ISDKInfoProvider.h"
#include "integration/Script/SDK/MaxAds.h"
#include "integration/Script/Share/FacebookShare.h"
#include "integration/Script/Share/WhatsAppShare.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Endpoints/ServicesFile.h"
#include "services/Runtime/Utils/AudioRecordManager.h"

namespace SDK {

const Host::TypeRegistration BaiduAppSettings::reflection_ =
    Host::RegisterType<BaiduAppSettings>("SDK.BaiduAppSettings")
        .Base<Host::DataAsset>()
        .Field("appKey", &BaiduAppSettings::appKey)
        .Field("appSecret", &BaiduAppSettings::appSecret);

std::string BaiduAppSettings::AppKey() {
    // Without the asset the result is an empty string, so callers need no null test.
    const auto& settings = Qor::Settings::ProjectSettings::Get<BaiduAppSettings>();
    return settings ? settings->appKey : std::string();
}

std::string BaiduAppSettings::AppSecret() {
    const auto& settings = Qor::Settings::ProjectSettings::Get<BaiduAppSettings>();
    return settings ? settings->appSecret : std::string();
}

}  // namespace SDK

namespace Qor {

const Host::TypeRegistration NamesSettings::reflection_ =
    Host::RegisterType<NamesSettings>("Qor.NamesSettings")
        .Base<Host::DataAsset>()
        .Field("BaiduAppKey", &NamesSettings::BaiduAppKey)
        .Field("BaiduAppSecret", &NamesSettings::BaiduAppSecret)
        .Field("DomesticGoldNamesAddress", &NamesSettings::DomesticGoldNamesAddress)
        .Field("DomesticBetaNamesAddress", &NamesSettings::DomesticBetaNamesAddress)
        .Field("GoldNamesAddress", &NamesSettings::GoldNamesAddress)
        .Field("BetaNamesAddress", &NamesSettings::BetaNamesAddress)
        .Field("DevNamesAddress", &NamesSettings::DevNamesAddress)
        .Field("GoldClientKey", &NamesSettings::GoldClientKey)
        .Field("BetaClientKey", &NamesSettings::BetaClientKey)
        .Field("DevClientKey", &NamesSettings::DevClientKey);

// Hands out the settings pointer itself, so here the caller has to test for a missing asset.
std::shared_ptr<const NamesSettings> NamesSettings::Current() {
    return Settings::ProjectSettings::Get<NamesSettings>();
}

namespace {
// The default constructor serves the detached copy in TheState, the other one the engine-bound
// copy.
struct State {
    State() = default;
    explicit State(Host::EngineContext&) {}
    std::shared_ptr<ISDKContext> context;
    // Points into the object that `context` owns, so the two must be set together; replacing
    // `context` alone could leave this dangling.
    IAppInfoProvider* provider = nullptr;
    // Three states: empty while no result has arrived, false after a failed start, true after a
    // good one. RequestEntrance waits only on empty.
    std::optional<bool> vynInitialized;
    // Kept apart from the ads because the player may be known before InitMaxAds creates them.
    std::optional<std::string> playerId;
    std::unique_ptr<SDK::MaxAds> maxAds;
};
Host::EngineLocal<State> g_state;

// Falls back to one static State when the engine has none to give, so callers never handle null.
// What is written to the fallback does not carry over to an engine's own State.
State& TheState() {
    static State detached;
    State* state = g_state.Get();
    return state ? *state : detached;
}

// Setting the result here releases a RequestEntrance that is waiting in its frame loop.
void OnVynStarted(bool success, const std::string& message, const std::string& data) {
    if (D::I()) D::Log("[InitVYN] " + data);
    TheState().vynInitialized = success;
    if (success)
        Host::Log::Info("V3SDKManager Init success");
    else
        D::Error("V3SDKManager init failed: " + message);
}
}  // namespace

void SDKHandler::Init(std::shared_ptr<ISDKContext> context) {
    Host::Log::Info("SDK.Init Start ....");
    auto* provider = dynamic_cast<IAppInfoProvider*>(context.get());
    if (!provider) {
        D::Error("SDK.Init needs a context that is an app information provider");
        return;
    }
    // The provider must be stored before InitVYN, which reads it from State, and the adapters are
    // registered before SDKManager::Init is called.
    State& state = TheState();
    state.context = context;
    state.provider = provider;
    SDKManager::Register<SDKStatistics>();
    if (provider->ChromeOS() || !provider->X86()) {
        SDKManager::Register<WhatsAppShare>();
        SDKManager::Register<FacebookShare>();
    }
    SDKManager::Register<FirebaseCrashlytics>();
    SDKManager::Init(context);
    InitVYN();
    Host::Log::Info("SDK.Init End ....");
}

std::string SDKHandler::BuildVersion() {
    return Host::AppInfo::Version();
}

void SDKHandler::InitVYN() {
    const IAppInfoProvider* provider = TheState().provider;
    if (!provider) return;
    Vyn::SDKAppInfo info;
    info.GameId = provider->GameID();
    info.ClientKey = provider->ClientKey();
    // The version is the host application's, not the provider's GameVersion().
    info.GameVersion = BuildVersion();
    info.Env = provider->Env();
    info.NameAddress = provider->NameAddress();
    info.IsPublishedOnMainland = provider->DomesticEdition();
    // Both values come from BaiduAppSettings, not from the fields of similar name in
    // NamesSettings.
    info.BaiduSppAppKey = SDK::BaiduAppSettings::AppKey();
    info.BaiduSppAppSec = SDK::BaiduAppSettings::AppSecret();
    info.WindowsBundleId = provider->BundleID();
    // A development build asks for no services unless a services file names them: the start-up
    // would only fail for want of an address. It counts as not started, so that an entrance
    // request still fails as it would after a failed start-up.
    if (info.NameAddress.empty() && !Vyn::ServicesFile::Current()) {
        Host::Log::Info(kNoServicesLine);
        // The hub is not started on this path, so OnVynStarted will not report; the result has to
        // be set by hand.
        TheState().vynInitialized = false;
        return;
    }
    if (Vyn::V3SDKManager* hub = Vyn::V3SDKManager::Instance()) hub->Init(std::move(info), OnVynStarted);
}

SDKStatistics* SDKHandler::Statistics() {
    return SDKManager::Get<SDKStatistics>();
}

// The id is read before the context is moved away. A context without a player keeps the previous
// id. State's own context and provider stay those of Init, so a later InitVYN still uses them.
void SDKHandler::SetContext(std::shared_ptr<ISDKContext> context) {
    if (const auto* info = dynamic_cast<const ISDKInfoProvider*>(context.get()))
        TheState().playerId = std::to_string(info->PlayerID());
    SDKManager::SetContext(std::move(context));
}

std::optional<bool> SDKHandler::VYNInitialized() {
    return TheState().vynInitialized;
}

// State is fetched anew after each frame instead of being held in a reference across the waits.
Host::Task<> SDKHandler::RequestEntrance() {
    while (!TheState().vynInitialized) {
        Host::Task<> frame = Host::NextFrame();
        co_await frame;
    }
    if (!*TheState().vynInitialized) {
        // The reset must precede InitVYN, which can set false at once when no services are
        // configured; resetting afterwards would erase that result and leave the next call
        // waiting. This call still throws, and only a later one sees the new attempt's outcome.
        TheState().vynInitialized.reset();
        InitVYN();
        D::Error("V3SDKManager init failed");
        throw SDK::EntranceTimeOutException("Failed to request entrance");
    }
    // Local entrance information ends the call without a request.
    if (Entrance::GetLocalEntranceInfo()) co_return;
    Host::Task<> request = Entrance::EntranceReq();
    co_await request;
}

void SDKHandler::SetExitCallback(Vyn::SDKLogin::ExitCallBack callback) {
    Vyn::V3SDKManager::SetCommonCallback(std::move(callback));
}

// Does nothing once the wrapper exists. With no player known yet, the SDK gets an empty user id.
void SDKHandler::InitMaxAds() {
    State& state = TheState();
    if (state.maxAds) return;
    state.maxAds = std::make_unique<SDK::MaxAds>();
    state.maxAds->Initialize();
    state.maxAds->SetUserID(state.playerId.value_or(""));
    Host::Log::Info("Set Max SDK user id: " + state.playerId.value_or(""));
}

bool SDKHandler::IsMaxAdsReady() {
    const auto& ads = TheState().maxAds;
    return ads && ads->IsRewardedAdReady();
}

// Before InitMaxAds the callback gets -1, the same code as for an ad that is not ready, so callers
// handle one case.
void SDKHandler::ShowMaxAds(std::function<void(int)> callback) {
    const auto& ads = TheState().maxAds;
    if (!ads) {
        if (callback) callback(-1);
        return;
    }
    ads->ShowRewardedAd(std::move(callback));
}

bool SDKHandler::IsMaxAdsPlaying() {
    const auto& ads = TheState().maxAds;
    return ads && ads->Playing();
}

// The id does not reach State either: InitMaxAds will use the one from SetContext.
void SDKHandler::SetMaxAdsUserID(const std::string& userId) {
    // Without the wrapper there is nothing to hold the id.
    if (const auto& ads = TheState().maxAds) ads->SetUserID(userId);
}

void SDKHandler::SetMaxAdsUnitID(const std::string& unitId) {
    if (const auto& ads = TheState().maxAds) ads->SetAdUnitID(unitId);
}

void SDKHandler::StartRecording(const std::string& path, int format, RecordingVolume onVolume,
                                RecordingFinish onFinish) {
    using Recorder = Vyn::Utils::AudioRecordManager;
    Recorder* recorder = Recorder::Instance();
    // Without a recorder neither callback is called.
    if (!recorder) return;
    // Stays empty when there is no onFinish, since a wrapper around an empty function would throw
    // std::bad_function_call when called.
    Recorder::RecordingFinished finished;
    if (onFinish)
        finished = [onFinish = std::move(onFinish)](Recorder::VYNAudioRecordResultCode result,
                                                    const std::string& message, float duration) {
            onFinish(result == Recorder::VYNAudioRecordResultCode::Success, message, duration);
        };
    // The number is cast without a range check, so the caller must pass a defined format.
    recorder->StartRecording(path, static_cast<Recorder::AudioFormat>(format), std::move(onVolume),
                             std::move(finished));
}

void SDKHandler::StopRecording() {
    if (auto* recorder = Vyn::Utils::AudioRecordManager::Instance()) recorder->StopRecording();
}

bool SDKHandler::IsRecording() {
    auto* recorder = Vyn::Utils::AudioRecordManager::Instance();
    return recorder && recorder->IsRecording();
}

// Without a recorder nothing plays and onFinish is not called.
void SDKHandler::PlayRecording(const std::string& path, std::function<void()> onFinish) {
    if (auto* recorder = Vyn::Utils::AudioRecordManager::Instance()) recorder->PlayRecording(path, std::move(onFinish));
}

void SDKHandler::StopPlaying() {
    if (auto* recorder = Vyn::Utils::AudioRecordManager::Instance()) recorder->StopPlaying();
}

}  // namespace Qor
