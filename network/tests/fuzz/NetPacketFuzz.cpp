// One packet body from a peer, decoded as the codec's receiver: as it came, and with its index
// and checksum field made right so that decryption and decompression are reached too.
#include <cstdint>
#include <cstring>

#include "network/Crypto/AesDecryptor.h"
#include "network/Crypto/Crc.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Net/Common/CPack.h"
#include "network/Net/Common/NetException.h"

namespace {

void Decode(std::span<const std::uint8_t> body, int recvIndex) {
    const Host::Bytes key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Crypto::AesDecryptor decryptor(key, key);
    Net::Common::PooledMemoryStream out;
    try {
        Net::Common::CPack().Decode(body, out, 0, static_cast<int>(body.size()), &decryptor, recvIndex);
    } catch (const Net::Common::NetException&) {
    } catch (const Crypto::CompressionException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> body(data, size);
    Decode(body, 0);
    if (size < 5) return 0;
    Host::Bytes fixed(data, data + size);
    const std::int32_t crc = (fixed[0] & 0x20) ? Crypto::Crc::Crc32(fixed, 5, static_cast<int>(size - 5)) : 0;
    std::memcpy(fixed.data() + 1, &crc, 4);
    Decode(fixed, fixed[0] & 0x1F);
    return 0;
}
