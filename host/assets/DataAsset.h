// Host::DataAsset: the base of data assets, plain objects of a registered type whose stored fields
// come from a packaged JSON file ({"asset": "<type name>", "fields": {...}}); project settings are
// of this kind. Main thread.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "host/assets/Asset.h"

namespace Host {

class ReferenceResolver;

class DataAsset : public Asset {
public:
    DataAsset() = default;
    ~DataAsset() override;

    // The data asset a document describes, its references read through `refs`; none and a
    // warning naming `file` when "asset" names no registered data-asset type.
    static std::shared_ptr<DataAsset> Read(const nlohmann::json& doc, const std::string& file, ReferenceResolver& refs);
};

}  // namespace Host
