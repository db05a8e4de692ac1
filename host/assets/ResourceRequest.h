// Host::ResourceRequest: a packaged-resource load that completes on the next frame, with the asset
// (or none) once done. Routines and tasks can wait for it. Main thread.
#pragma once

#include <memory>

#include "host/assets/Asset.h"
#include "host/assets/LoadOperation.h"

namespace Host {

class ResourceRequest : public LoadOperation {
public:
    // None until done, and when nothing of the asked type is at the path.
    std::shared_ptr<Asset> asset() const { return asset_; }
    template <typename T>
    std::shared_ptr<T> assetAs() const {
        return std::dynamic_pointer_cast<T>(asset_);
    }

private:
    friend class Resources;
    void Finish(std::shared_ptr<Asset> asset) {
        asset_ = std::move(asset);
        Complete();
    }
    std::shared_ptr<Asset> asset_;
};

}  // namespace Host
