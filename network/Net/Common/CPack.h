// Net::Common::CPack: the package's default packet codec. A frame is the length (payload + 5),
// the flags (the sequence index in bits 0-4; 0x20 checksum present, 0x40 encrypted, 0x80
// compressed), a CRC-32 field and the payload as carried. Encode encrypts three packets in ten and
// never compresses or checksums; Decode accepts every combination. Keeps no state of its own: any
// number of connections may share one.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "network/Net/Common/IPack.h"

namespace Net::Common {

class CPack : public IPack {
public:
    // Non-negative 31-bit numbers; a draw modulo 10 below 3 encrypts the packet.
    using RandomSource = std::function<std::uint32_t()>;

    // Draws from a generator of each calling thread, unless given one (tests).
    explicit CPack(RandomSource random = {}) : random_(std::move(random)) {}

    // Appends the frame at the output's position, writing the payload straight into it.
    // ArgumentNullException "encryptor" without one; std::out_of_range for a range outside `source`.
    void Encode(std::span<const std::uint8_t> source, PooledMemoryStream& output, int offset, int size,
                Crypto::AesEncryptor* encryptor, int sendIndex, std::uint8_t cccflag) override;
    // NetException for a body under 5 bytes, an index other than `recvIndex` ("Recv error idx 3
    // lidx2"), a checksum that does not match ("Recv error crc32 ..."), or a compressed payload
    // without its count ("Recv Decode data null"), each before any decryption, and without a
    // decryptor for an encrypted one; the LZ4 codec's CompressionException for a block that
    // announces more than the frame limit or does not decode to its count. On any failure the
    // output is left as it was; the keystream advances only over encrypted payloads.
    void Decode(std::span<const std::uint8_t> buffer, PooledMemoryStream& output, int offset, int size,
                Crypto::AesDecryptor* decryptor, int recvIndex) override;

private:
    std::uint32_t Draw() const;

    RandomSource random_;
};

}  // namespace Net::Common
