// SDK::MaxAdsSettings: the rewarded ads' settings: the ad-mediation SDK key and the default ad
// unit. Deployment values: the packaged asset ("MaxAdsSettings") ships them empty. Main thread.
#pragma once

#include <string>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"

namespace SDK {

class MaxAdsSettings : public Qor::Settings::QorProjectSetting<MaxAdsSettings> {
public:
    // The asset's values, "" while it is missing.
    static std::string SdkKey();
    static std::string DefaultAdUnitId();

    std::string sdkKey;
    std::string defaultAdUnitId;

private:
    HOST_REFLECTED;
};

}  // namespace SDK
