// Crypto::AesEncryptor: the send keystream of one connection (AES-128 in counter mode), for every
// encrypted packet it sends and for the key exchange. One thread at a time: the connection
// encrypts under its send lock.
#pragma once

#include <cstdint>
#include <span>

#include "network/Crypto/AesKeystream.h"

namespace Crypto {

class AesEncryptor : public AesKeystream {
public:
    using AesKeystream::AesKeystream;

    // Extends `output` by `length` bytes at its position, writes the `length` bytes of `data` at
    // `offset` encrypted there and moves the position behind them; returns the count.
    // std::out_of_range for a range outside `data`.
    std::int64_t Encrypt(std::span<const std::uint8_t> data, int offset, int length,
                         Net::Common::PooledMemoryStream& output) {
        return AppendTransformed(data, offset, length, output, "AesEncryptor.Encrypt");
    }
};

}  // namespace Crypto
