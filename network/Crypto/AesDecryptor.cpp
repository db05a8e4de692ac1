#include "network/Crypto/AesDecryptor.h"

#include <stdexcept>
#include <string>

namespace Crypto {

AesDecryptor::AesDecryptor(Host::ByteView key, Host::ByteView iv) : m_AesDecryptor(&m_AesManager, key, iv) {}

std::int64_t AesDecryptor::Decrypt(std::span<const std::uint8_t> data, Net::Common::PooledMemoryStream& output,
                                   int offset, int length) {
    if (length < 0) length = static_cast<int>(data.size());
    if (offset < 0 || static_cast<std::size_t>(offset) > data.size() ||
        static_cast<std::size_t>(length) > data.size() - offset)
        throw std::out_of_range("AesDecryptor.Decrypt: range (" + std::to_string(offset) + ", " +
                                std::to_string(length) + ") outside " + std::to_string(data.size()) + " bytes");
    m_AesDecryptor.Transform(data.data() + offset, output.Extend(length), length);
    return length;
}

}  // namespace Crypto
