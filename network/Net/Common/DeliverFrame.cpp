/*
 * Carries one pooled stream through decoding, so that it ends either with the handler or back in
 * the pool.
 */
#include "network/Net/Common/DeliverFrame.h"

#include "network/Net/Common/MemoryStreamPool.h"

namespace Net::Common {

void DeliverFrame(IPack& pack, std::span<const std::uint8_t> buffer, int offset, int size,
                  Crypto::AesDecryptor* decryptor, std::atomic<int>& recvIdx,
                  const std::atomic<IHandlerMessage*>& handler) {
    auto stream = MemoryStreamPool::Get();
    try {
        pack.Decode(buffer, *stream, offset, size, decryptor, recvIdx.load());
    } catch (...) {
        MemoryStreamPool::Release(stream);
        throw;
    }
    // Reached only after a successful decode: 29 gives 30, and 30 gives 0, so 31 never comes up.
    recvIdx = (recvIdx.load() + 1) % 31;
    if (auto* receiver = handler.load())
        receiver->Handle(std::move(stream));
    else
        MemoryStreamPool::Release(stream);
}

}  // namespace Net::Common
