// Qor::FacebookAnalytics: app events and purchases for the social SDK, and the app id it uses.
// Events before Init send nothing. Main thread.
#pragma once

#include <string>

#include "host/base/Format.h"
#include "integration/Script/SDK/IPurchaseInfo.h"

namespace Qor {

class FacebookAnalytics {
public:
    static std::string AppID();
    // The flag is not used.
    static void Init(bool debugMode);
    static bool Initialized();
    static void LogEvent(const std::string& eventName);
    // The value goes as its text (invariant culture).
    template <typename V>
    static void TraceEvent(const std::string& eventName, const std::string& parameterName, const V& parameterValue) {
        TraceEventText(eventName, parameterName, Host::Format("{0}", parameterValue));
    }
    static void TraceEventText(const std::string& eventName, const std::string& parameterName,
                               const std::string& parameterValue);
    static void TracePurchase(const IPurchaseInfo& info);
};

}  // namespace Qor
