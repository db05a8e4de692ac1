// Host::DataAsset: the base of data assets, plain objects of a registered type whose stored fields
// come from a packaged JSON file ({"asset": "<type name>", "fields": {...}}); project settings are
// of this kind. Main thread.
#pragma once

#include "host/assets/Asset.h"

namespace Host {

class DataAsset : public Asset {
public:
    DataAsset() = default;
    ~DataAsset() override;
};

}  // namespace Host
