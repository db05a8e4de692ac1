// SDK::MaxAds: the rewarded ads: starts the ad-mediation SDK with the app's key, keeps one
// rewarded ad loading or loaded for its ad unit (reloading after failures with a growing pause),
// shows it on request and tells the caller whether the reward was earned. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/base/Lifetime.h"

namespace SDK {

class MaxAds {
public:
    // 0: the reward was earned; -1: no ad was ready.
    using Callback = std::function<void(int)>;

    MaxAds();

    // Throws std::runtime_error "Unsupported platform: {0}" off Android and iOS.
    void Initialize();
    void SetUserID(const std::string& userId);
    void SetAdUnitID(const std::string& unitId) { adUnitId = unitId; }
    const std::string& AdUnitID() const { return adUnitId; }
    bool IsRewardedAdReady() const;
    void ShowRewardedAd(Callback callback);
    bool Playing() const { return m_Playing; }

    // The pause before the reload after `failures` load failures in a row: 2^min(6, failures) s.
    static float RetryDelay(std::int32_t failures);

    // The guard of this wrapper: callbacks bound to it (Host::Bind) do nothing once it has gone.
    Host::WeakGuard Lifeline() const { return m_Lifetime.Guard(); }

private:
    void SubscribeRewardedEvents();
    void Load();

    std::string adUnitId;
    bool m_Playing = false;
    std::int32_t m_RetryAttempt = 0;
    Callback m_Callback;
    // The SDK's events and the delayed reloads reach the wrapper only while it lives.
    Host::Lifetime m_Lifetime;
};

}  // namespace SDK
