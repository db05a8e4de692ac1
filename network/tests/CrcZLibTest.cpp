/*
 * Checks the CRC-32 and zlib helpers, with zlib's own crc32 as the oracle for the first and a
 * round trip as the proof for the second. A zipped block is the big-endian four-byte length of the
 * original data, then the compressed bytes. Ranges are given by offset and count, where -1 means
 * up to the end, and the stream overloads append to what the stream holds.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "network/Crypto/Crc.h"
#include "network/Crypto/CryptoExceptions.h"
#include "network/Crypto/ZLib.h"

namespace {

using namespace Crypto;

Host::Bytes Random(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Host::Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

TEST(CrcTest, KnownValuesAndTheOracle) {
    const Host::Bytes abc = {'a', 'b', 'c'};
    EXPECT_EQ(static_cast<std::uint32_t>(Crc::Crc32(abc, 0, 3)), 0x352441C2u);
    EXPECT_EQ(Crc::Crc32(abc, 0, -1), Crc::Crc32(abc, 0, 3));
    EXPECT_EQ(Crc::Crc32(abc, 1, 0), 0);
    EXPECT_EQ(Crc::Crc32({}, 0, -1), 0);
    EXPECT_EQ(Crc::crcTable[1], 0x77073096u);
    EXPECT_THROW(Crc::Crc32(abc, 2, 2), std::out_of_range);
    for (const std::size_t n : {1u, 7u, 64u, 1000u, 65536u}) {
        // The five extra bytes in front are skipped by both sides, so a lost offset would change
        // the checksum.
        const Host::Bytes data = Random(n + 5, static_cast<unsigned>(n));
        const auto oracle = static_cast<std::uint32_t>(::crc32(0, data.data() + 5, static_cast<uInt>(n)));
        EXPECT_EQ(static_cast<std::uint32_t>(Crc::Crc32(data, 5, static_cast<int>(n))), oracle) << n;
    }
}

TEST(ZLibTest, UnZipOfZipGivesTheRangeBack) {
    Host::Bytes repetitive(100000);
    for (std::size_t i = 0; i < repetitive.size(); ++i) repetitive[i] = static_cast<std::uint8_t>(i % 17);
    const std::vector<Host::Bytes> inputs = {{}, {42}, Random(10000, 3), repetitive};
    for (const Host::Bytes& data : inputs) {
        SCOPED_TRACE(data.size());
        const Host::Bytes zipped = ZLib::Zip(data, 0, -1);
        ASSERT_GE(zipped.size(), 5u);
        // 10000 is 0x2710, stored as 0, 0, 0x27, 0x10. The first byte is widened to unsigned
        // before the shift because 24 places could reach an int's sign bit.
        const std::uint32_t count = (std::uint32_t{zipped[0]} << 24) | (zipped[1] << 16) | (zipped[2] << 8) | zipped[3];
        EXPECT_EQ(count, data.size());
        EXPECT_EQ(ZLib::UnZip(zipped, 0, -1), data);
    }
    EXPECT_LT(ZLib::Zip(repetitive, 0, -1).size(), 2000u);

    // A range inside larger arrays, both ways.
    const Host::Bytes data = Random(500, 9);
    Host::Bytes framed = {1, 2, 3};
    const Host::Bytes zipped = ZLib::Zip(data, 100, 200);
    framed.insert(framed.end(), zipped.begin(), zipped.end());
    framed.push_back(4);
    EXPECT_EQ(ZLib::UnZip(framed, 3, static_cast<int>(zipped.size())),
              Host::Bytes(data.begin() + 100, data.begin() + 300));
    EXPECT_THROW(ZLib::Zip(data, 400, 200), std::out_of_range);
}

TEST(ZLibTest, BadBlocksAreTheCodecsErrorAndLeaveTheStreamAlone) {
    const Host::Bytes data = Random(1000, 5);
    const Host::Bytes good = ZLib::Zip(data, 0, -1);
    Host::Bytes overCount = good, underCount = good, truncated(good.begin(), good.end() - 10);
    overCount[3] += 1;
    underCount[3] -= 1;
    // In order: too short for the length, a length of 0xFF000000, a length of 16777217 with one
    // byte behind it, lengths of 1001 and 999 for 1000 bytes, and a block without its last ten
    // bytes.
    const std::vector<Host::Bytes> bad = {{0, 0, 1}, {0xFF, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, overCount, underCount, truncated};
    Net::Common::PooledMemoryStream out;
    // Two bytes are there beforehand, so a failed call that leaves partial output or moves the
    // position is noticed.
    out.Write(Host::Bytes{7, 7});
    for (const Host::Bytes& block : bad) {
        EXPECT_THROW(ZLib::UnZip(block, out), CompressionException);
        EXPECT_EQ(out.ToArray(), (Host::Bytes{7, 7}));
        EXPECT_EQ(out.Position(), 2u);
    }
    EXPECT_EQ(ZLib::UnZip(good, out), 1000);
    EXPECT_EQ(out.Length(), 1002u);
    EXPECT_EQ(ZLib::Zip(data, out), static_cast<std::int64_t>(good.size()));
    // Starts at 1002, after the 2 first bytes and the 1000 unzipped ones.
    EXPECT_EQ(Host::Bytes(out.Data().begin() + 1002, out.Data().end()), good);
}

}  // namespace
