/*
 * Checks the binary writer and reader against each other and against literal byte layouts. Values
 * written in one order must be read back in that order, since the stream carries no type marks to
 * tell them apart. The remaining tests feed the reader hand-made bytes and expect BinaryDataError
 * for malformed lengths, short input and counts that the remaining bytes cannot hold.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/Runtime/IO/BinaryData.h"

namespace {

using Qor::BinaryDataError;
using Qor::BinaryReader;
using Qor::BinaryWriter;

TEST(BinaryDataTest, ValuesRoundTripLittleEndian) {
    BinaryWriter w;
    w.Write(std::int32_t{7});
    w.Write(std::uint32_t{0xDEADBEEF});
    w.Write(std::int64_t{-2});
    w.Write(true);
    w.Write(std::string_view(""));
    w.Write(std::string_view("é"));
    w.Write(1.5f);
    w.Write(-0.25);
    const auto& b = w.Bytes();
    // The sum follows the write order, so it also gives the offsets checked below: 4 + 4 + 8 + 1
    // puts the empty string at index 17 and the length of "é" at 18.
    ASSERT_EQ(b.size(), 4u + 4 + 8 + 1 + 1 + 3 + 4 + 8);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[4], 0xEF);
    EXPECT_EQ(b[7], 0xDE);
    EXPECT_EQ(b[17], 0x00) << "the empty string is one zero byte";
    EXPECT_EQ(b[18], 0x02) << "a length counts UTF-8 bytes";

    BinaryReader r(b);
    EXPECT_EQ(r.ReadInt32(), 7);
    EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadInt64(), -2);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadString(), "é");
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), -0.25);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_THROW(r.ReadByte(), BinaryDataError);
}

TEST(BinaryDataTest, SevenBitLengthsTakeAtMostFiveBytes) {
    // Seven bits go out per byte, low group first, with the top bit set while more follow. For 300
    // the low group is 0x2C, stored as 0xAC, and 300 >> 7 leaves 0x02.
    const struct {
        std::uint32_t value;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x01}}, {300, {0xAC, 0x02}},
                 {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
    for (const auto& c : cases) {
        BinaryWriter w;
        w.Write7BitEncodedInt(c.value);
        EXPECT_EQ(w.Bytes(), c.bytes) << c.value;
        BinaryReader r(w.Bytes());
        EXPECT_EQ(r.Read7BitEncodedInt(), c.value);
    }
    const std::vector<std::uint8_t> tooLong = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
    EXPECT_THROW(BinaryReader(tooLong).Read7BitEncodedInt(), BinaryDataError);
    // Four groups supply 28 bits, so the fifth byte may add only four more: 0x0F fits, while 0x1F
    // would set bit 32.
    const std::vector<std::uint8_t> highBits = {0xFF, 0xFF, 0xFF, 0xFF, 0x1F};
    EXPECT_THROW(BinaryReader(highBits).Read7BitEncodedInt(), BinaryDataError);
}

TEST(BinaryDataTest, HostileLengthsAndCountsFailBeforeAnythingIsSized) {
    // A string announcing 2 GiB with three bytes behind it.
    const std::vector<std::uint8_t> bigString = {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b', 'c'};
    EXPECT_THROW(BinaryReader(bigString).ReadString(), BinaryDataError);
    const std::vector<std::uint8_t> cut = {0x05, 'a', 'b'};
    EXPECT_THROW(BinaryReader(cut).ReadString(), BinaryDataError);
    const std::vector<std::uint8_t> shortInt = {1, 2, 3};
    EXPECT_THROW(BinaryReader(shortInt).ReadInt32(), BinaryDataError);

    const std::vector<std::uint8_t> eight(8);
    BinaryReader r(eight);
    // Two items of 4 bytes fill the 8 remaining bytes exactly; three would need 12. A count of -1
    // is refused unless the third argument is true, when it reads as 0.
    EXPECT_EQ(r.CheckCount(2, 4), 2u);
    EXPECT_THROW(r.CheckCount(3, 4), BinaryDataError);
    EXPECT_THROW(r.CheckCount(0x7FFFFFFF, 1), BinaryDataError);
    EXPECT_THROW(r.CheckCount(-1, 4), BinaryDataError);
    EXPECT_EQ(r.CheckCount(-1, 4, true), 0u);
}

}  // namespace
