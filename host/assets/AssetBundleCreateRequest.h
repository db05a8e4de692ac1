// Host::AssetBundleCreateRequest: a bundle load that reads and checks the file on a worker and
// completes on a later frame. Asking for the bundle before then finishes the load at once.
// Main thread.
#pragma once

#include <memory>

#include "host/assets/BackgroundLoad.h"
#include "host/assets/LoadOperation.h"

namespace Host {

class AssetBundle;

class AssetBundleCreateRequest : public LoadOperation {
public:
    // The loaded bundle, or none when the load failed. Before the request is done this waits for
    // the load on the calling (main) thread and completes it.
    std::shared_ptr<AssetBundle> assetBundle() {
        if (!IsDone() && load_) load_->Wait();
        return bundle_;
    }

private:
    friend class AssetBundle;
    void Finish(std::shared_ptr<AssetBundle> bundle) {
        bundle_ = std::move(bundle);
        load_.reset();
        Complete();
    }
    std::shared_ptr<BackgroundLoad> load_;
    std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace Host
