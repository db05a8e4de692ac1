/*
 * Frames a payload by leaving a gap for the length and filling it once the ciphertext size is
 * known; decoding passes its range straight on, so that range must hold ciphertext only, without
 * the length.
 */
#include "core/Runtime/Net/QorPack.h"

#include <stdexcept>

namespace Qor {

void QorPack::Encode(std::span<const std::uint8_t> source, Net::Common::PooledMemoryStream& output, int offset,
                     int size, Crypto::AesEncryptor* encryptor, int /*sendIndex*/, std::uint8_t /*cccflag*/) {
    if (encryptor == nullptr) throw std::invalid_argument("QorPack.Encode: no encryptor");
    const std::size_t start = output.Position();
    output.Extend(4);
    const auto count = static_cast<std::uint32_t>(encryptor->Encrypt(source, offset, size, output));
    // Taken only after Encrypt, since output written to the stream may move its buffer.
    std::uint8_t* length = output.GetBuffer() + start;
    // Lowest byte first: 300 (0x12C) becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) length[i] = static_cast<std::uint8_t>(count >> (8 * i));
}

void QorPack::Decode(std::span<const std::uint8_t> buffer, Net::Common::PooledMemoryStream& output, int offset,
                     int size, Crypto::AesDecryptor* decryptor, int /*recvIndex*/) {
    if (decryptor == nullptr) throw std::invalid_argument("QorPack.Decode: no decryptor");
    decryptor->Decrypt(buffer, output, offset, size);
}

}  // namespace Qor
