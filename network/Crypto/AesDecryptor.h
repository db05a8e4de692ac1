// Crypto::AesDecryptor: the receive keystream of one connection (AES-128 in counter mode), for
// every encrypted packet it receives. Decryption is the same operation as encryption. One thread
// at a time: the connection decrypts on its receive thread only.
#pragma once

#include <cstdint>
#include <span>

#include "host/base/Bytes.h"
#include "network/Crypto/Aes.h"
#include "network/Crypto/CounterModeCryptoTransform.h"
#include "network/Net/Common/PooledMemoryStream.h"

namespace Crypto {

class AesDecryptor {
public:
    // 16 key bytes and 16 bytes of initial counter (the package passes the same 16 for both).
    AesDecryptor(Host::ByteView key, Host::ByteView iv);

    // Extends `output` by `length` bytes at its position, writes the `length` bytes of `data` at
    // `offset` decrypted there and moves the position behind them; returns the count. A negative
    // length takes the whole array (with offset 0). std::out_of_range for a range outside `data`.
    std::int64_t Decrypt(std::span<const std::uint8_t> data, Net::Common::PooledMemoryStream& output, int offset = 0,
                         int length = -1);
    // The raw form: `count` bytes from `input` to `output` (which may be the same).
    void Transform(const std::uint8_t* input, std::uint8_t* output, std::size_t count) {
        m_AesDecryptor.Transform(input, output, count);
    }

private:
    Aes m_AesManager;
    CounterModeCryptoTransform m_AesDecryptor;
};

}  // namespace Crypto
