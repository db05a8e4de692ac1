// QorConfig::AdjustSettings: the attribution SDK's settings, one configuration per bundle
// identifier and a default. The tokens and the app secret are deployment values: the packaged
// asset ("AdjustSettings") ships them empty, and the secret is never logged. Main thread.
#pragma once

#include <string>
#include <vector>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"

namespace QorConfig {

class AdjustConfig {
public:
    // The event tokens by role.
    struct TraceEvent {
        std::string dnu;
        std::string login;
        std::string purchase;
        std::string retainPrediction;
    };

    std::string appToken;
    // The app secret: its id and four parts. Passed to nothing; never logged.
    std::vector<std::string> extraArgs;
    TraceEvent traceEvent;
};

class AdjustSettings : public Qor::Settings::QorProjectSetting<AdjustSettings> {
public:
    // A serialisable map from bundle identifier to configuration: keys[i] names values[i].
    struct AdjustConfigs {
        std::vector<std::string> keys;
        std::vector<AdjustConfig> values;
    };

    // The configuration of the app's bundle identifier when there is one, else the default; the
    // default of an empty asset while none is packaged.
    static AdjustConfig Config();
    static std::string AppToken() { return Config().appToken; }
    static std::vector<std::string> AppSecret() { return Config().extraArgs; }
    static AdjustConfig::TraceEvent TraceEvent() { return Config().traceEvent; }

    AdjustConfig defaultConfig;
    AdjustConfigs configs;

private:
    HOST_REFLECTED;
};

}  // namespace QorConfig
