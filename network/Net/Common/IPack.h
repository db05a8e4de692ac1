// Net::Common::IPack: a packet codec. One instance may serve many connections at once, so it keeps
// no state of its own: each connection passes its keystreams and packet indexes with every call
// (encoding under its send lock, decoding on its receive thread).
#pragma once

#include <cstdint>
#include <span>

#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/AesEncryptor.h"
#include "network/Net/Common/PooledMemoryStream.h"

namespace Net::Common {

class IPack {
public:
    virtual ~IPack() = default;
    // Appends one whole frame (length prefix included) for the `size` bytes of `source` at
    // `offset` to `output` at its position.
    virtual void Encode(std::span<const std::uint8_t> source, PooledMemoryStream& output, int offset, int size,
                        Crypto::AesEncryptor* encryptor, int sendIndex, std::uint8_t cccflag) = 0;
    // Decodes the frame body of `size` bytes at `offset` (the prefix already removed) and appends
    // the payload to `output` at its position; throws when the body is not acceptable.
    virtual void Decode(std::span<const std::uint8_t> buffer, PooledMemoryStream& output, int offset, int size,
                        Crypto::AesDecryptor* decryptor, int recvIndex) = 0;
};

}  // namespace Net::Common
