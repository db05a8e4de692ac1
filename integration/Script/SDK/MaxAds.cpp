/*
 * Drives rewarded ads through the SDK's events. Initialize picks the ad unit and starts the SDK,
 * whose ready event subscribes the handlers and makes the first load. From then on the handlers
 * keep the cycle going: a failed load schedules another, and a failed display or a closed ad loads
 * the next. ShowRewardedAd parks the caller's callback in m_Callback until the reward event takes
 * it out.
 */
#include "integration/Script/SDK/MaxAds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/Runtime/Settings/ProjectSettings.h"
#include "common/Runtime/Utils/AndroidUtility.h"
#include "common/Runtime/Utils/CoroutineMgr.h"
#include "host/base/Format.h"
#include "host/device/PlatformKind.h"
#include "integration/Script/SDK/MaxAdsSettings.h"
#include "platform/sdk/MaxSdk.h"

namespace SDK {

const Host::TypeRegistration MaxAdsSettings::reflection_ = Host::RegisterType<MaxAdsSettings>("SDK.MaxAdsSettings")
                                                               .Base<Host::DataAsset>()
                                                               .Field("sdkKey", &MaxAdsSettings::sdkKey)
                                                               .Field("defaultAdUnitId", &MaxAdsSettings::defaultAdUnitId);

std::string MaxAdsSettings::SdkKey() {
    const auto& settings = Qor::Settings::ProjectSettings::Get<MaxAdsSettings>();
    return settings ? settings->sdkKey : std::string();
}

std::string MaxAdsSettings::DefaultAdUnitId() {
    const auto& settings = Qor::Settings::ProjectSettings::Get<MaxAdsSettings>();
    return settings ? settings->defaultAdUnitId : std::string();
}

namespace {
// Binds a member reaction to the wrapper's life; the event's text is not used.
template <typename F>
std::function<void(const std::string&)> Guarded(const MaxAds* wrapper, F reaction) {
    return Host::Bind(wrapper, [reaction](const std::string&) { reaction(); });
}
}  // namespace

// This default lasts only until Initialize, which sets the unit anew on both supported platforms.
// A unit given through SetAdUnitID must therefore come after Initialize.
MaxAds::MaxAds() : adUnitId(MaxAdsSettings::DefaultAdUnitId()) {}

void MaxAds::Initialize() {
    const auto kind = Host::Platform::Kind();
    if (kind == Host::PlatformKind::Android)
        adUnitId = Qor::Android::AndroidUtility::GetStringFromMetaData("maxAdsUnitID").value_or(std::string());
    else if (kind == Host::PlatformKind::IPhone)
        adUnitId.clear();
    else
        throw std::runtime_error(Host::Format("Unsupported platform: {0}", Host::PlatformKindName(kind)));

    // The handler and the key are set before InitializeSdk, so the ready event finds its handler
    // however early it comes.
    Platform::MaxSdk::Sdk::OnSdkInitialized(Host::Bind(this, [this] {
        SubscribeRewardedEvents();
        Load();
    }));
    Platform::MaxSdk::Sdk::SetSdkKey(MaxAdsSettings::SdkKey());
    Platform::MaxSdk::Sdk::InitializeSdk();
}

void MaxAds::SubscribeRewardedEvents() {
    Platform::MaxSdk::RewardedEvents events;
    // A successful load ends the row of failures, so the next failure waits 2 s again.
    events.loaded = Guarded(this, [this] { m_RetryAttempt = 0; });
    events.loadFailed = Guarded(this, [this] {
        // Counted before the delay is computed: the first failure waits RetryDelay(1) = 2 s, the
        // second 4 s.
        ++m_RetryAttempt;
        Qor::CoroutineMgr::DelayCall(RetryDelay(m_RetryAttempt), Host::Bind(this, [this] { Load(); }));
    });
    events.displayFailed = Guarded(this, [this] { Load(); });
    events.hidden = Guarded(this, [this] {
        Load();
        m_Playing = false;
    });
    events.rewardReceived = Guarded(this, [this] {
        // The callback is moved out and the state cleared before the call, so a callback that
        // shows another ad does not have its new callback wiped. A moved-from std::function has no
        // specified content, hence the explicit null.
        auto callback = std::move(m_Callback);
        m_Callback = nullptr;
        m_Playing = false;
        if (callback) callback(0);
    });
    events.displayed = events.clicked = events.revenuePaid = [](const std::string&) {};
    Platform::MaxSdk::Sdk::SetRewardedEvents(std::move(events));
}

void MaxAds::Load() {
    Platform::MaxSdk::Sdk::LoadRewardedAd(adUnitId);
}

void MaxAds::SetUserID(const std::string& userId) {
    Platform::MaxSdk::Sdk::SetUserId(userId);
}

bool MaxAds::IsRewardedAdReady() const {
    return Platform::MaxSdk::Sdk::IsRewardedAdReady(adUnitId);
}

// With no ad ready the callback gets -1 before this returns, and a callback stored earlier stays
// untouched.
void MaxAds::ShowRewardedAd(Callback callback) {
    if (!IsRewardedAdReady()) {
        if (callback) callback(-1);
        return;
    }
    m_Callback = std::move(callback);
    m_Playing = true;
    Platform::MaxSdk::Sdk::ShowRewardedAd(adUnitId);
}

// 3 failures give 8 s; 6 give 64 s, and so do 7 or more.
float MaxAds::RetryDelay(std::int32_t failures) {
    return std::pow(2.0f, static_cast<float>(std::min<std::int32_t>(6, failures)));
}

}  // namespace SDK
