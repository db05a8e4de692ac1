// Qor::ResourceManagement::DownloadBufferPool: receive buffers of a fixed capacity kept for reuse.
// A released buffer waits in the pool for a while (unscaled seconds) and is dropped when nobody
// took it again by then; Get hands out a waiting buffer of the same capacity before it makes a
// new one. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/base/CancellationToken.h"

namespace Qor::ResourceManagement {

class DownloadBuffer {
public:
    explicit DownloadBuffer(std::size_t capacity);

    // The bytes, of fixed length: the capacity.
    std::vector<std::uint8_t> Data;
    // Guards the buffer's pending disposal while it waits in the pool; none once disposed.
    std::shared_ptr<Host::CancellationSource> Cts;

    std::size_t Capacity() const { return Data.size(); }
    // Calls off a pending disposal: the old source is cancelled and replaced.
    void KeepAlive();
};

class DownloadBufferPool {
public:
    // The capacity a request for 0 bytes gets.
    static constexpr std::size_t kSmallestCapacity = 128;

    // A waiting buffer of exactly `capacity` bytes (the one released last), else a new one.
    static std::shared_ptr<DownloadBuffer> Get(std::size_t capacity);
    // Puts the buffer back; it is disposed after `delayTime` unscaled seconds unless Get hands it
    // out before. A buffer without data is only disposed; none does nothing.
    static void Release(const std::shared_ptr<DownloadBuffer>& buffer, float delayTime);
    // Takes the buffer out of the pool and disposes its source.
    static void Dispose(const std::shared_ptr<DownloadBuffer>& buffer);
    // Buffers waiting in the pool (for tests and diagnostics).
    static std::size_t WaitingCount();
};

}  // namespace Qor::ResourceManagement
