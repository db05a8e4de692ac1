// Host::AssetReferences: resolves {"asset": "<path>"} references through Host::Resources, then
// among the assets of the loaded bundles, and names loaded assets by their path; scene objects are
// not known here (data assets). Main thread.
#pragma once

#include "host/reflect/SerialContext.h"

namespace Host {

class AssetReferences : public ReferenceResolver {
public:
    Object* ResolveObject(const nlohmann::json& node) override;
    std::shared_ptr<Object> ResolveAsset(const nlohmann::json& node) override;
    nlohmann::json WriteReference(const Object& obj) override;
};

}  // namespace Host
