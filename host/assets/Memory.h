// Host::Memory: the host's memory hooks for the asset layer: unloading one asset from memory (a
// text asset gives up its bytes), an unload of every asset nobody holds that completes on the next
// frame, and full and incremental collections. Each is counted on the running host, so callers and
// tests can see what was asked. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "host/assets/LoadOperation.h"

namespace Host {

class Asset;

class Memory {
public:
    struct Counts {
        int unloadedAssets = 0;
        int unusedUnloads = 0;
        int fullCollections = 0;
        int incrementalCollections = 0;
        // The time slice of the last incremental collection.
        std::int64_t lastSliceNanoseconds = 0;
    };

    // A text asset's bytes are freed (it reads as empty from then on) and the packaged-resource
    // cache lets it go; other assets only leave that cache. Null is ignored.
    static void UnloadAsset(Asset* asset);
    // Drops the packaged-resource cache's hold on every asset; done on the next frame. Needs a
    // running host (none otherwise).
    static std::shared_ptr<LoadOperation> UnloadUnusedAssets();
    static void Collect();
    static void CollectIncremental(std::int64_t sliceNanoseconds);

    // What the running host was asked so far (zeros without a host).
    static Counts Asked();
};

}  // namespace Host
