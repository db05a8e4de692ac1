// Crypto::AesDecryptor: the receive keystream of one connection (AES-128 in counter mode), for
// every encrypted packet it receives. Decryption is the same operation as encryption. One thread
// at a time: the connection decrypts on its receive thread only.
#pragma once

#include <cstdint>
#include <span>

#include "network/Crypto/AesKeystream.h"

namespace Crypto {

class AesDecryptor : public AesKeystream {
public:
    using AesKeystream::AesKeystream;

    // Extends `output` by `length` bytes at its position, writes the `length` bytes of `data` at
    // `offset` decrypted there and moves the position behind them; returns the count. A negative
    // length takes the whole array (with offset 0). std::out_of_range for a range outside `data`.
    std::int64_t Decrypt(std::span<const std::uint8_t> data, Net::Common::PooledMemoryStream& output, int offset = 0,
                         int length = -1) {
        if (length < 0) length = static_cast<int>(data.size());
        return AppendTransformed(data, offset, length, output, "AesDecryptor.Decrypt");
    }
};

}  // namespace Crypto
