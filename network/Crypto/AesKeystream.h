// Crypto::AesKeystream: what the encryptor and the decryptor of a connection share: AES-128 in
// counter mode over one key and initial counter, applied to bytes and to the stream they go into.
// One thread at a time (the keystream is state).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "host/base/Bytes.h"
#include "network/Crypto/Aes.h"
#include "network/Crypto/CounterModeCryptoTransform.h"
#include "network/Net/Common/PooledMemoryStream.h"

namespace Crypto {

class AesKeystream {
public:
    // 16 key bytes and 16 bytes of initial counter (the package passes the same 16 for both).
    AesKeystream(Host::ByteView key, Host::ByteView iv) : m_Transform(&m_AesManager, key, iv) {}

    // `count` bytes from `input` to `output` (which may be the same).
    void Transform(const std::uint8_t* input, std::uint8_t* output, std::size_t count) {
        m_Transform.Transform(input, output, count);
    }

protected:
    // Extends `output` by `length` bytes at its position, writes the `length` bytes of `data` at
    // `offset` transformed there and moves the position behind them; returns the count.
    // std::out_of_range naming `what` for a range outside `data`.
    std::int64_t AppendTransformed(std::span<const std::uint8_t> data, int offset, int length,
                                   Net::Common::PooledMemoryStream& output, const char* what);

private:
    Aes m_AesManager;
    CounterModeCryptoTransform m_Transform;
};

}  // namespace Crypto
