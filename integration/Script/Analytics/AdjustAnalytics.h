// Qor::AdjustAnalytics: the attribution SDK's adapter: starts the SDK with the project's app token,
// keeps the ADID it reports, keeps the reported attribution in a small file, forwards pause and
// resume, and sends events named by event tokens. Main thread, except the SDK's two answers (the
// ADID, stored under a lock; the attribution, moved to the main thread).
#pragma once

#include <string>

#include "platform/sdk/Adjust.h"

namespace Qor {

class AdjustAnalytics {
public:
    // The reported attribution; each field "empty" while none was reported.
    struct AdjustAttributionInfo {
        std::string adid = "empty";
        std::string network = "empty";
        std::string adgroup = "empty";
        std::string campaign = "empty";
        std::string creative = "empty";
        std::string clickLabel = "empty";
        std::string trackerName = "empty";
        std::string trackerToken = "empty";
        bool operator==(const AdjustAttributionInfo&) const = default;
    };

    static constexpr const char* AttributionFileName = "adjustattributioninfo.info";
    static constexpr const char* HuaweiChannel = "huawei";

    static void Init(bool debugMode, const std::string& facebookAppID, const std::string& channelIdentifier);
    static bool Initialized();

    static void TraceEvent(const std::string& name);
    // The number goes as its decimal text.
    static void TraceEvent(const std::string& name, const std::string& parameterName, double parameterValue);
    static void TraceEventAdjust(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue);
    // Revenue in "USD".
    static void TracePurchase(const std::string& name, float price);
    static void AddSessionCallbackParameter(const std::string& key, const std::string& value);
    // "" in the editor, before the start (with an error line) and until the SDK reported it.
    static std::string GetADID();
    // The app paused (true) or resumed (false).
    static void OnApplicationPause(bool pause);
    static void RequestTrackingAuthorization() {}
    static bool IsUserAgreed();

    static const AdjustAttributionInfo& AttributionInfo();
    // The persistent folder + "/adjustattributioninfo.info".
    static std::string AttributionRecordPath();
    static void LoadAttribution();
    static void SaveAttribution();
    // The SDK's attribution callback: any thread; the work runs on the main thread.
    static void AttributionChangedDelegate(const Platform::Adjust::Attribution& attribution);
    static void ReadOaid();
};

}  // namespace Qor
