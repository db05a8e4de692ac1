/*
 * Encrypts a range into the output stream, advancing the keystream by `length` bytes per call, so
 * calls must run in the order in which the peer will decrypt the bytes.
 */
#include "network/Crypto/AesEncryptor.h"

#include "network/Helper/ByteRange.h"

namespace Crypto {

AesEncryptor::AesEncryptor(Host::ByteView key, Host::ByteView iv) : m_AesEncryptor(&m_AesManager, key, iv) {}

std::int64_t AesEncryptor::Encrypt(std::span<const std::uint8_t> data, int offset, int length,
                                   Net::Common::PooledMemoryStream& output) {
    Helper::CheckRange(data.size(), offset, length, "AesEncryptor.Encrypt");
    m_AesEncryptor.Transform(data.data() + offset, output.Extend(length), length);
    return length;
}

}  // namespace Crypto
