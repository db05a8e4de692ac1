/*
 * Keeps released download buffers for a limited time so that later downloads can reuse them.
 * Release lists a buffer and starts a timer tied to its cancellation source; Get takes out a
 * buffer of equal capacity and replaces that source, which calls the timer off. A timer that runs
 * out removes the buffer from the list.
 */
#include "resources/Runtime/Download/DownloadBufferPool.h"

#include <algorithm>

#include "host/loop/EngineLocal.h"
#include "host/routine/TaskWaits.h"

namespace Qor::ResourceManagement {

namespace {

// The free buffers of the running host, the one released last at the end.
struct Cache {
    explicit Cache(Host::EngineContext&) {}
    std::vector<std::shared_ptr<DownloadBuffer>> buffers;
};
Host::EngineLocal<Cache> _cache;

void Remove(const std::shared_ptr<DownloadBuffer>& buffer) {
    if (Cache* cache = _cache.Peek()) std::erase(cache->buffers, buffer);
}

void DisposeSource(DownloadBuffer& buffer) {
    if (buffer.Cts) buffer.Cts->Cancel();
    buffer.Cts.reset();
}

// Drops the buffer after the delay unless its source was cancelled meanwhile (handed out again).
Host::Task<> DisposeLater(std::shared_ptr<DownloadBuffer> buffer, std::shared_ptr<Host::CancellationSource> source,
                          float delayTime) {
    try {
        co_await Host::DelayRealtime(delayTime, source->Token());
        if (source->IsCancellationRequested()) co_return;
        Remove(buffer);
        // A different source means the buffer was handed out again, and its new source must not be
        // cancelled by this old timer.
        if (buffer->Cts == source) DisposeSource(*buffer);
    } catch (...) {
        // Called off (the buffer went out again) or the host shut down: nothing to undo.
    }
}

}  // namespace

DownloadBuffer::DownloadBuffer(std::size_t capacity)
    : Data(capacity), Cts(std::make_shared<Host::CancellationSource>()) {}

void DownloadBuffer::KeepAlive() {
    if (Cts) Cts->Cancel();
    Cts = std::make_shared<Host::CancellationSource>();
}

std::shared_ptr<DownloadBuffer> DownloadBufferPool::Get(std::size_t capacity) {
    if (Cache* cache = _cache.Get()) {
        auto& buffers = cache->buffers;
        for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
            if ((*it)->Capacity() != capacity) continue;
            auto buffer = *it;
            buffer->KeepAlive();
            // base() points one past the reverse iterator's element: for index 2 it gives 3, so
            // the iterator is advanced first to erase 2.
            buffers.erase(std::next(it).base());
            return buffer;
        }
    }
    // A capacity of 0 matches nothing in the list, as Release keeps no empty buffers.
    return std::make_shared<DownloadBuffer>(capacity == 0 ? kSmallestCapacity : capacity);
}

void DownloadBufferPool::Release(const std::shared_ptr<DownloadBuffer>& buffer, float delayTime) {
    if (!buffer) return;
    if (buffer->Data.empty()) {
        DisposeSource(*buffer);
        return;
    }
    Cache* cache = _cache.Get();
    if (!cache) {
        DisposeSource(*buffer);
        return;
    }
    if (!buffer->Cts) buffer->Cts = std::make_shared<Host::CancellationSource>();
    // Releasing a listed buffer again adds no second entry, but starts another timer on the same
    // source, so the one that ends first removes it.
    if (std::find(cache->buffers.begin(), cache->buffers.end(), buffer) == cache->buffers.end())
        cache->buffers.push_back(buffer);
    DisposeLater(buffer, buffer->Cts, delayTime).Forget();
}

void DownloadBufferPool::Dispose(const std::shared_ptr<DownloadBuffer>& buffer) {
    if (!buffer) return;
    Remove(buffer);
    DisposeSource(*buffer);
}

std::size_t DownloadBufferPool::WaitingCount() {
    const Cache* cache = _cache.Peek();
    return cache ? cache->buffers.size() : 0;
}

}  // namespace Qor::ResourceManagement
