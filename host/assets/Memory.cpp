/*
 * Passes unload requests on to the Resources cache and counts every request on the running host.
 * The two collection calls do nothing but count.
 */
#include "host/assets/Memory.h"

#include "host/assets/FrameQueue.h"
#include "host/assets/Resources.h"
#include "host/assets/TextAsset.h"
#include "host/loop/EngineLocal.h"

namespace Host {

namespace {
struct AskedCounts {
    explicit AskedCounts(EngineContext& /*engine*/) {}
    Memory::Counts counts;
};
EngineLocal<AskedCounts> g_asked;

// Makes the protected Complete callable from the posted step.
class UnloadOperation : public LoadOperation {
public:
    using LoadOperation::Complete;
};
}  // namespace

void Memory::UnloadAsset(Asset* asset) {
    if (!asset) return;
    // The bytes go first: the cache may hold the last reference, and the pointer would then dangle
    // after the next call.
    if (auto* text = dynamic_cast<TextAsset*>(asset)) text->FreeBytes();
    Resources::UnloadAsset(asset);
    if (AskedCounts* asked = g_asked.Get()) ++asked->counts.unloadedAssets;
}

std::shared_ptr<LoadOperation> Memory::UnloadUnusedAssets() {
    AskedCounts* asked = g_asked.Get();
    if (!asked) return nullptr;
    ++asked->counts.unusedUnloads;
    auto op = std::make_shared<UnloadOperation>();
    // The step shares ownership of the operation, so it lives until the next frame even if the
    // caller drops it. Returning true takes the step off the queue.
    FrameQueue::Post([op] {
        Resources::UnloadAll();
        op->Complete();
        return true;
    });
    return op;
}

void Memory::Collect() {
    if (AskedCounts* asked = g_asked.Get()) ++asked->counts.fullCollections;
}

void Memory::CollectIncremental(std::int64_t sliceNanoseconds) {
    if (AskedCounts* asked = g_asked.Get()) {
        ++asked->counts.incrementalCollections;
        asked->counts.lastSliceNanoseconds = sliceNanoseconds;
    }
}

Memory::Counts Memory::Asked() {
    const auto* asked = g_asked.Peek();
    return asked ? asked->counts : Counts{};
}

}  // namespace Host
