// Qor::TrackAssetList: the data asset that lists the movement track assets by path, in the order
// they are registered. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/assets/DataAsset.h"
#include "host/reflect/TypeRegistration.h"

namespace Qor {

class TrackAssetList : public Host::DataAsset {
public:
    std::string directory;
    std::vector<std::string> assets;

    // Exact comparison.
    bool Contains(std::string_view assetPath) const;

private:
    HOST_REFLECTED;
};

}  // namespace Qor
