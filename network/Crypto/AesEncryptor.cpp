#include "network/Crypto/AesEncryptor.h"

#include <stdexcept>
#include <string>

namespace Crypto {

AesEncryptor::AesEncryptor(Host::ByteView key, Host::ByteView iv) : m_AesEncryptor(&m_AesManager, key, iv) {}

std::int64_t AesEncryptor::Encrypt(std::span<const std::uint8_t> data, int offset, int length,
                                   Net::Common::PooledMemoryStream& output) {
    if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) > data.size() ||
        static_cast<std::size_t>(length) > data.size() - offset)
        throw std::out_of_range("AesEncryptor.Encrypt: range (" + std::to_string(offset) + ", " +
                                std::to_string(length) + ") outside " + std::to_string(data.size()) + " bytes");
    m_AesEncryptor.Transform(data.data() + offset, output.Extend(length), length);
    return length;
}

}  // namespace Crypto
