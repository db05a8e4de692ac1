// Qor::ResourceManagement::AssetBinding: the holder component on an "AssetBinding" child of a
// scene object that keeps references of asset handles for its owner: each bind takes over one
// reference of a load, and its destruction (with the owner's hierarchy) releases them all at once.
// Main thread.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "host/object/Component.h"

namespace Qor::ResourceManagement {

class Asset;

class AssetBinding : public Host::Behaviour {
public:
    using Counts = std::vector<std::pair<std::shared_ptr<Asset>, int>>;

    // Null does nothing; otherwise the handle's count goes up by one.
    void BindAsset(const std::shared_ptr<Asset>& handle);
    // The handle the asset manager holds for the path (adding no reference), if any.
    void BindAsset(std::string_view assetPath);
    const Counts& bindings() const { return m_AssetBindings; }

    // Adds one to the handle's count in `counts`.
    static void Add(Counts& counts, const std::shared_ptr<Asset>& handle);
    // Releases each handle as many times as it is counted.
    static void Release(const Counts& counts);

protected:
    void OnDestroy() override;

private:
    Counts m_AssetBindings;
};

}  // namespace Qor::ResourceManagement
