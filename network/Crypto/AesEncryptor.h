// Crypto::AesEncryptor: the send keystream of one connection (AES-128 in counter mode), for every
// encrypted packet it sends and for the key exchange. One thread at a time: the connection
// encrypts under its send lock.
#pragma once

#include <cstdint>
#include <span>

#include "host/base/Bytes.h"
#include "network/Crypto/Aes.h"
#include "network/Crypto/CounterModeCryptoTransform.h"
#include "network/Net/Common/PooledMemoryStream.h"

namespace Crypto {

class AesEncryptor {
public:
    // 16 key bytes and 16 bytes of initial counter (the package passes the same 16 for both).
    AesEncryptor(Host::ByteView key, Host::ByteView iv);

    // Extends `output` by `length` bytes at its position, writes the `length` bytes of `data` at
    // `offset` encrypted there and moves the position behind them; returns the count.
    // std::out_of_range for a range outside `data`.
    std::int64_t Encrypt(std::span<const std::uint8_t> data, int offset, int length,
                         Net::Common::PooledMemoryStream& output);
    // The raw form: `count` bytes from `input` to `output` (which may be the same).
    void Transform(const std::uint8_t* input, std::uint8_t* output, std::size_t count) {
        m_AesEncryptor.Transform(input, output, count);
    }

private:
    Aes m_AesManager;
    CounterModeCryptoTransform m_AesEncryptor;
};

}  // namespace Crypto
