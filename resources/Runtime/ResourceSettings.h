// Qor::ResourceManagement::ResourceSettings: the packaged settings of the resource system
// ("ResourceSettings"). Read on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Runtime/Settings/QorProjectSetting.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor::ResourceManagement {

class ResourceSettings : public Settings::QorProjectSetting<ResourceSettings> {
public:
    // Kept for the project's own tools; the resource system does not read these.
    std::string projectName;
    std::string videoSavePath;
    std::string emojiPath;
    std::vector<std::string> proxyPaths;
    std::vector<std::string> variants;
    // The project folder prefix cut from asset paths for extract paths.
    std::string projectRoot;
    // The resource root cut from asset paths for bundle names.
    std::string resRoot;
    // The default root of remote bundles and manifests, when no root was set at run time. Names no
    // reachable endpoint by default: the deployment sets it.
    std::string assetRootPath;
    bool assetPathCaseSensitive = false;
    bool frameInstantiate = false;
    float instantiateTime = 6.0f;
    // Days an unused cached bundle version is kept.
    int cacheExpirationDelay = 30;
    std::string appVersion;
    // The largest entry a manifest or source-list archive may inflate to (bytes).
    std::int64_t maxArchiveEntryBytes = std::int64_t{64} << 20;

    // The settings asset; none, with the settings' error line, when it is missing.
    static std::shared_ptr<ResourceSettings> Get();

private:
    HOST_REFLECTED;
};

}  // namespace Qor::ResourceManagement
