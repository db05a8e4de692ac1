/*
 * Builds and opens packets. Encode writes a frame with length prefix, flags byte, checksum field
 * and payload, encrypting some payloads by a random draw. Decode takes the body without the
 * prefix, checks size, index and checksum before it touches the output, then decrypts and
 * decompresses as the flags say. The low five bits of the flags carry a packet index that sender
 * and receiver must count alike.
 */
#include "network/Net/Common/CPack.h"

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#include "network/Crypto/Crc.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Crypto/ZLib.h"
#include "network/Helper/ByteRange.h"
#include "network/Helper/NetHelper.h"
#include "network/Net/Common/MemoryStreamPool.h"
#include "network/Net/Common/NetException.h"

namespace Net::Common {

using Helper::NetHelper;

namespace {

constexpr int kBodyHead = 5;  // flags byte and checksum field

void PutUInt32(std::uint8_t* at, std::uint32_t value) {
    const std::uint32_t bits = NetHelper::GetTransferUInt(value);
    std::memcpy(at, &bits, 4);
}

}  // namespace

std::uint32_t CPack::Draw() const {
    // A random_ that is set replaces the generator below, which each thread seeds once for itself
    // and so uses without a lock.
    if (random_) return random_() & 0x7FFFFFFFu;
    thread_local std::minstd_rand generator{std::random_device{}()};
    return static_cast<std::uint32_t>(generator()) & 0x7FFFFFFFu;
}

void CPack::Encode(std::span<const std::uint8_t> source, PooledMemoryStream& output, int offset, int size,
                   Crypto::AesEncryptor* encryptor, int sendIndex, std::uint8_t /*cccflag*/) {
    // Checked before the draw, so a missing encryptor fails on every call and not just on those
    // that encrypt.
    if (encryptor == nullptr) throw Crypto::ArgumentNullException("encryptor");
    Helper::CheckRange(source.size(), offset, size, "CPack.Encode");
    if (size > INT32_MAX - kBodyHead) throw std::out_of_range("CPack.Encode: a payload of " + std::to_string(size) + " bytes");
    // Draws ending in 0, 1 or 2 encrypt, about three in ten; the flag tells Decode which.
    const bool encrypt = Draw() % 10 < 3;
    // The index wraps at 32: a sendIndex of 37 is sent as 5, making the flags 0x45 when encrypted.
    std::uint8_t flags = static_cast<std::uint8_t>(sendIndex & 0x1F);
    if (encrypt) flags |= NetHelper::CCC_Crypto;

    std::uint8_t* at = output.Extend(NetHelper::PackHeadSize + kBodyHead + static_cast<std::size_t>(size));
    // The prefix does not count its own four bytes: a payload of 100 bytes gives 105 in a frame of
    // 109.
    PutUInt32(at, static_cast<std::uint32_t>(size + kBodyHead));
    at[4] = flags;
    PutUInt32(at + 5, 0);
    std::uint8_t* payload = at + NetHelper::PackHeadSize + kBodyHead;
    if (size == 0) return;
    if (encrypt)
        encryptor->Transform(source.data() + offset, payload, size);
    else
        std::memcpy(payload, source.data() + offset, size);
}

void CPack::Decode(std::span<const std::uint8_t> buffer, PooledMemoryStream& output, int offset, int size,
                   Crypto::AesDecryptor* decryptor, int recvIndex) {
    Helper::CheckRange(buffer.size(), offset, size, "CPack.Decode");
    if (size < kBodyHead) throw NetException("Recv error packet size " + std::to_string(size) + ", less than 5");
    const std::uint8_t flags = buffer[offset];
    const int index = flags & 0x1F;
    // recvIndex is compared unmasked, so the caller must keep it within 0 to 31.
    if (index != recvIndex)
        throw NetException("Recv error idx " + std::to_string(index) + "   lidx" + std::to_string(recvIndex));

    const std::uint32_t stored = NetHelper::ToUInt32(buffer, offset + 1);
    const auto payload = buffer.subspan(offset + kBodyHead, size - kBodyHead);
    // The checksum covers the payload as received, before decryption. Without CCC_Crc the field
    // must be 0, as Encode leaves it.
    const std::int32_t computed = (flags & NetHelper::CCC_Crc)
                                      ? Crypto::Crc::Crc32(payload, 0, static_cast<int>(payload.size()))
                                      : 0;
    if (static_cast<std::int32_t>(stored) != computed)
        throw NetException("Recv error crc32 " + std::to_string(static_cast<std::int32_t>(stored)) + "   ncrc32" +
                           std::to_string(computed));

    const bool compressed = (flags & NetHelper::CCC_Compress) != 0;
    const bool encrypted = (flags & NetHelper::CCC_Crypto) != 0;
    if (encrypted && decryptor == nullptr) throw NetException("Recv error: an encrypted packet without a keystream");
    // UnZip needs four bytes for its count. Decryption keeps the size, so this can be tested
    // beforehand.
    if (compressed && payload.size() < 4) throw NetException("Recv Decode data null");

    const std::size_t length = output.Length();
    const std::size_t position = output.Position();
    try {
        // Decryption comes first because the compressed block lies inside the encrypted bytes; the
        // scratch stream keeps that block out of the output.
        if (compressed && encrypted) {
            PooledStreamScope scratch;
            decryptor->Transform(payload.data(), scratch->Extend(payload.size()), payload.size());
            Crypto::ZLib::UnZip(scratch->Data(), output);
        } else if (encrypted) {
            decryptor->Transform(payload.data(), output.Extend(payload.size()), payload.size());
        } else if (compressed) {
            Crypto::ZLib::UnZip(payload, output);
        } else {
            output.Write(payload);
        }
    } catch (...) {
        // Takes back bytes that Extend had already added when Transform or UnZip threw. Just the
        // output is restored, not the decryptor.
        output.SetLength(length);
        output.SetPosition(position);
        throw;
    }
}

}  // namespace Net::Common
