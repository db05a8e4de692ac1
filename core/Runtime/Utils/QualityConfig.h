// Qor::QualityConfig: the project setting that names the asset-bundle variant of each render-quality
// level (packaged as "QualityConfig"). Main thread.
#pragma once

#include <string>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "core/Runtime/Utils/QualityVariantMap.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor {

class QualityConfig : public Settings::QorProjectSetting<QualityConfig> {
public:
    // The variant in use while none was chosen.
    std::string defaultVariant;
    QualityVariantMap VariantMap;

    QualityConfig();
    ~QualityConfig() override;

private:
    HOST_REFLECTED;
};

}  // namespace Qor
