/*
 * Packs bytes into a count and one LZ4 block, and back. The stream versions do the work; the array
 * versions choose a range, run them on a fresh stream and copy the result out. Both directions
 * write through WriteInto, which reserves room in the output, lets a callback fill it, and then
 * trims the stream or puts it back.
 */
#include "network/Crypto/ZLib.h"

#include <lz4.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "network/Crypto/CryptoExceptions.h"
#include "network/Helper/ByteRange.h"
#include "network/Helper/NetHelper.h"

namespace Crypto::ZLib {

namespace {

std::span<const std::uint8_t> Range(std::span<const std::uint8_t> bytes, int offset, int length, const char* what) {
    // A negative length becomes the full size and is not reduced by the offset: for 10 bytes,
    // offset 2 gives the range (2, 10), which the check rejects.
    if (length < 0) length = static_cast<int>(bytes.size());
    Helper::CheckRange(bytes.size(), offset, length, what);
    return bytes.subspan(offset, length);
}

// Writes `count` bytes at the stream's position through `fill`, which returns how many it really
// wrote (at most `count`); the stream ends up as if only those were written, or as it was when
// `fill` throws.
template <typename Fill>
std::size_t WriteInto(Net::Common::PooledMemoryStream& output, std::size_t count, Fill&& fill) {
    // Both values must be taken before Extend, which changes them; the trimming and the rollback
    // below count from them.
    const std::size_t length = output.Length();
    const std::size_t start = output.Position();
    try {
        std::uint8_t* at = output.Extend(count);
        const std::size_t written = fill(at);
        if (written != count) {
            // The length does not drop below what it was: with length 100, start 20 and 30 bytes
            // written it stays 100, with start 100 it becomes 130.
            output.SetLength(std::max(length, start + written));
            output.SetPosition(start + written);
        }
        return written;
    } catch (...) {
        output.SetLength(length);
        output.SetPosition(start);
        throw;
    }
}

}  // namespace

std::int64_t Zip(std::span<const std::uint8_t> bytes, Net::Common::PooledMemoryStream& output) {
    // This limit also makes the cast to int below lossless.
    if (bytes.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE))
        throw CompressionException("LZ4: " + std::to_string(bytes.size()) + " bytes are too many for one block");
    const int size = static_cast<int>(bytes.size());
    const int bound = LZ4_compressBound(size);
    // Reserves the worst case, so that LZ4 cannot run out of room; WriteInto trims the rest. For
    // 1000 bytes the bound is 1019, so 1023 bytes are reserved.
    return static_cast<std::int64_t>(WriteInto(output, 4 + static_cast<std::size_t>(bound), [&](std::uint8_t* at) {
        // The order is fixed by the shifts and does not follow NetBigEndian: a size of 258 is
        // written as 0, 0, 1, 2.
        at[0] = static_cast<std::uint8_t>(size >> 24);
        at[1] = static_cast<std::uint8_t>(size >> 16);
        at[2] = static_cast<std::uint8_t>(size >> 8);
        at[3] = static_cast<std::uint8_t>(size);
        const int written = LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()),
                                                 reinterpret_cast<char*>(at + 4), size, bound);
        if (written <= 0) throw CompressionException("LZ4: compression failed");
        return 4 + static_cast<std::size_t>(written);
    }));
}

std::int64_t UnZip(std::span<const std::uint8_t> bytes, Net::Common::PooledMemoryStream& output) {
    if (bytes.size() < 4)
        throw CompressionException("LZ4: " + std::to_string(bytes.size()) + " bytes hold no uncompressed count");
    const std::uint32_t count = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
    // A negative setting counts as 0. Cast directly, -1 would become 4294967295 and let every
    // announced count through. The comparison comes before WriteInto, so no room is reserved for a
    // count that is refused.
    const auto limit = static_cast<std::uint32_t>(std::max(0, Helper::NetHelper::MaxFrameSize()));
    if (count > limit)
        throw CompressionException("LZ4: a block announcing " + std::to_string(count) + " bytes, more than the limit of " +
                                   std::to_string(limit));
    const auto block = bytes.subspan(4);
    if (block.size() > static_cast<std::size_t>(INT32_MAX))
        throw CompressionException("LZ4: a block of " + std::to_string(block.size()) + " bytes is too large");
    return static_cast<std::int64_t>(WriteInto(output, count, [&](std::uint8_t* at) {
        // A valid pointer even for a count of 0.
        std::uint8_t none = 0;
        char* to = reinterpret_cast<char*>(count > 0 ? at : &none);
        const int decoded = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), to,
                                                static_cast<int>(block.size()), static_cast<int>(count));
        // A block that decodes to fewer bytes than announced is refused like a damaged one. The
        // exception passes through WriteInto, which takes the reserved bytes back out of the
        // output.
        if (decoded < 0 || static_cast<std::uint32_t>(decoded) != count)
            throw CompressionException("LZ4: the block does not decode to its " + std::to_string(count) + " bytes");
        return static_cast<std::size_t>(count);
    }));
}

Host::Bytes Zip(std::span<const std::uint8_t> bytes, int offset, int length) {
    Net::Common::PooledMemoryStream out;
    Zip(Range(bytes, offset, length, "ZLib.Zip"), out);
    return out.ToArray();
}

Host::Bytes UnZip(std::span<const std::uint8_t> bytes, int offset, int length) {
    Net::Common::PooledMemoryStream out;
    UnZip(Range(bytes, offset, length, "ZLib.UnZip"), out);
    return out.ToArray();
}

}  // namespace Crypto::ZLib
