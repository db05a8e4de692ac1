// Host::AssetBundleRequest: a load of assets out of a loaded bundle whose entries are read on a
// worker; the assets are built on the main thread on a later frame. Asking for them before then
// finishes the load at once. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/assets/Asset.h"
#include "host/assets/BackgroundLoad.h"
#include "host/assets/LoadOperation.h"

namespace Host {

class AssetBundleRequest : public LoadOperation {
public:
    // The asset asked for (the first of several), or none. Waits for the load when not yet done.
    std::shared_ptr<Asset> asset() {
        Wait();
        return assets_.empty() ? nullptr : assets_.front();
    }
    template <typename T>
    std::shared_ptr<T> assetAs() {
        return std::dynamic_pointer_cast<T>(asset());
    }
    // Every asset the load gave (an asset and its sub-assets, or all assets of a type).
    const std::vector<std::shared_ptr<Asset>>& allAssets() {
        Wait();
        return assets_;
    }

private:
    friend class AssetBundle;
    void Wait() {
        if (!IsDone() && load_) load_->Wait();
    }
    void Finish(std::vector<std::shared_ptr<Asset>> assets) {
        assets_ = std::move(assets);
        load_.reset();
        Complete();
    }
    std::shared_ptr<BackgroundLoad> load_;
    std::vector<std::shared_ptr<Asset>> assets_;
};

}  // namespace Host
