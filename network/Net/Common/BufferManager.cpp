/*
 * Recycles receive buffers through one shared stack: Alloc pops one into a receive state, Free
 * takes it out and pushes it back. The buffer returned last is handed out first, and Push sets no
 * limit on how many are kept.
 */
#include "network/Net/Common/BufferManager.h"

#include <mutex>
#include <vector>

namespace Net::Common {

namespace {

std::mutex s_BufferLock;
std::vector<Host::Bytes>& s_Buffers() {
    static auto* buffers = new std::vector<Host::Bytes>();  // outlives threads that give buffers back at exit
    return *buffers;
}

}  // namespace

Host::Bytes BufferManager::Pop() {
    {
        std::lock_guard lock(s_BufferLock);
        auto& buffers = s_Buffers();
        if (!buffers.empty()) {
            // A reused buffer is not cleared here and may hold earlier data.
            Host::Bytes buffer = std::move(buffers.back());
            buffers.pop_back();
            return buffer;
        }
    }
    // Allocated after the lock is released, so other threads do not wait for it.
    return Host::Bytes(BufferSize);
}

void BufferManager::Push(Host::Bytes buffer) {
    if (buffer.size() != static_cast<std::size_t>(BufferSize)) return;
    std::lock_guard lock(s_BufferLock);
    s_Buffers().push_back(std::move(buffer));
}

void BufferManager::Alloc(SocketAsyncEventArgs& args) {
    args.SetBuffer(Pop(), 0, BufferSize);
}

void BufferManager::Free(SocketAsyncEventArgs& args) {
    Push(args.TakeBuffer());
}

std::size_t BufferManager::Count() {
    std::lock_guard lock(s_BufferLock);
    return s_Buffers().size();
}

}  // namespace Net::Common
