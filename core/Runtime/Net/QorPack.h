// Qor::QorPack: the frame codec of the game-server connection: a little-endian length and the
// payload in the connection's counter-mode keystream, nothing else (no flags, index or checksum).
// Keeps no state; the connection calls it under its send lock and on its receive thread.
#pragma once

#include "network/Net/Common/IPack.h"

namespace Qor {

class QorPack : public Net::Common::IPack {
public:
    // Reserves 4 bytes at the output's position, encrypts the `size` bytes at `offset` behind them
    // and writes their count into the reserved bytes. The index and the flag are not used.
    void Encode(std::span<const std::uint8_t> source, Net::Common::PooledMemoryStream& output, int offset, int size,
                Crypto::AesEncryptor* encryptor, int sendIndex, std::uint8_t cccflag) override;
    // Decrypts the `size` bytes at `offset` into the output; nothing is verified.
    void Decode(std::span<const std::uint8_t> buffer, Net::Common::PooledMemoryStream& output, int offset, int size,
                Crypto::AesDecryptor* decryptor, int recvIndex) override;
};

}  // namespace Qor
