// Qor::Localization::LocalizationSetting: the project setting of the localization texts; the system
// reads its splits, each a folder of per-language files ("<code>.bytes") that join the language's
// table. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor::Localization {

struct LocalizationSplit {
    // Key prefixes the content tools put into this split (not read at run time).
    std::vector<std::string> prefixes;
    std::string outputFolder;
};

class LocalizationSetting : public Settings::QorProjectSetting<LocalizationSetting> {
public:
    std::string rootPath;
    bool withHeader = false;
    std::vector<LocalizationSplit> splits;

    // The asset; none while it is missing.
    static std::shared_ptr<LocalizationSetting> Get();

private:
    HOST_REFLECTED;
};

}  // namespace Qor::Localization
