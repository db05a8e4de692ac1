/*
 * Decrypts a range of received bytes into the output stream: the range is checked before the
 * stream is extended and the keystream advances, so a refused range changes neither of them.
 */
#include "network/Crypto/AesDecryptor.h"

#include "network/Helper/ByteRange.h"

namespace Crypto {

AesDecryptor::AesDecryptor(Host::ByteView key, Host::ByteView iv) : m_AesDecryptor(&m_AesManager, key, iv) {}

std::int64_t AesDecryptor::Decrypt(std::span<const std::uint8_t> data, Net::Common::PooledMemoryStream& output,
                                   int offset, int length) {
    if (length < 0) length = static_cast<int>(data.size());
    Helper::CheckRange(data.size(), offset, length, "AesDecryptor.Decrypt");
    m_AesDecryptor.Transform(data.data() + offset, output.Extend(length), length);
    return length;
}

}  // namespace Crypto
