// Net::Common::DeliverFrame: the receiving end of every connection: one frame body decoded into a
// pooled stream and handed to the connection's handler. Called on the thread that receives (TCP)
// or steps (UDP) the connection, one frame at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "network/Crypto/AesDecryptor.h"
#include "network/Net/Common/IHandlerMessage.h"
#include "network/Net/Common/IPack.h"

namespace Net::Common {

// Decodes the body of `size` bytes at `offset` of `buffer` with `pack` (and `decryptor`, when
// given) as packet number `recvIdx`, moves `recvIdx` on (0 to 30), and hands the payload to the
// handler `handler` holds at that moment; with none the stream goes back to the pool. A body the
// codec refuses throws, `recvIdx` unmoved.
void DeliverFrame(IPack& pack, std::span<const std::uint8_t> buffer, int offset, int size,
                  Crypto::AesDecryptor* decryptor, std::atomic<int>& recvIdx,
                  const std::atomic<IHandlerMessage*>& handler);

}  // namespace Net::Common
