// Platform::MaxSdk: a stand-in for the ad-mediation SDK's rewarded ads: its key, user id and start,
// and the load, ready test and show of a rewarded ad per ad unit. No ad is fetched or shown: calls
// are recorded, and tests finish the start and raise the rewarded-ad events, which reach the
// subscribers on the calling thread (the main thread, as the real SDK raises them). Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/base/EnumNames.h"

namespace Platform::MaxSdk {

// The rewarded-ad events; each gets the ad unit.
struct RewardedEvents {
    std::function<void(const std::string&)> loaded;
    std::function<void(const std::string&)> loadFailed;
    std::function<void(const std::string&)> displayed;
    std::function<void(const std::string&)> displayFailed;
    std::function<void(const std::string&)> clicked;
    std::function<void(const std::string&)> hidden;
    std::function<void(const std::string&)> rewardReceived;
    std::function<void(const std::string&)> revenuePaid;
};

class Sdk {
public:
    static void SetSdkKey(const std::string& key);
    static void SetUserId(const std::string& id);
    // Raises the initialised event once the stand-in's start is finished (at once unless held).
    static void InitializeSdk();
    static void OnSdkInitialized(std::function<void()> handler);
    static void SetRewardedEvents(RewardedEvents events);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId);
};

class MaxStandIn {
public:
    enum class Event { Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Hidden, RewardReceived, RevenuePaid };
    HOST_ENUM_NAMES_ACCESS(Event);

    static void Reset();
    // While held, InitializeSdk waits for FinishInit.
    static void HoldInit(bool hold);
    static void FinishInit();
    // Raises `event` for the ad unit of the last load; Loaded makes an ad ready, a show or a
    // failure uses it up.
    static void Raise(Event event);
    static std::string SdkKey();
    static std::string UserId();
    static int InitCount();
    // The ad units of every load, in order.
    static std::vector<std::string> Loads();
    static std::vector<std::string> Shows();
};
HOST_ENUM_NAMES(MaxStandIn::Event, Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Hidden, RewardReceived,
                RevenuePaid);

}  // namespace Platform::MaxSdk
