/*
 * Checks a bit map that can report when all its counted bits are set and can then do without its
 * bytes. The tests read the state through Get, through CheckMax for completeness, and through
 * ToString, which prints each byte in decimal followed by a comma. Bits are numbered from the
 * lowest bit of the first byte. The count may end inside a byte, and much of the checking concerns
 * the spare bits after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/Runtime/Utils/BitMap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Ten bits take two bytes. Bit 9 is bit 1 of the second byte, hence the value 2. Range checks go
// by whole bytes, so 15 can be read and 16 throws.
TEST(BitMapTest, LayoutOfTheBits) {
    BitMap ten(10);
    EXPECT_EQ(ten.ToString(), "0,0,");
    ten.Set(9, true);
    EXPECT_EQ(ten.ToString(), "0,2,");
    EXPECT_TRUE(ten.Get(9));
    EXPECT_FALSE(ten.Get(8));
    EXPECT_FALSE(ten.Get(15)) << "every bit of the last byte is reachable";
    EXPECT_THROW(ten.Get(16), std::out_of_range);
    EXPECT_THROW(ten.Set(-1, true), std::out_of_range);

    EXPECT_EQ(BitMap(0).ToString(), "");
    EXPECT_EQ(BitMap(Bytes{1, 128, 7}).ToString(), "1,128,7,");
}

// For 10, one full byte and two low bits (1 + 2 = 3); for 17, two full bytes and a single bit.
TEST(BitMapTest, GenAllTrueByMaxNum) {
    EXPECT_EQ(BitMap::GenAllTrueByMaxNum(10), (Bytes{255, 3}));
    EXPECT_EQ(BitMap::GenAllTrueByMaxNum(8), (Bytes{255}));
    EXPECT_EQ(BitMap::GenAllTrueByMaxNum(0), Bytes{});
    EXPECT_EQ(BitMap::GenAllTrueByMaxNum(17), (Bytes{255, 255, 1}));
}

// The counter follows the set bits, so the map is complete exactly when every bit is set.
TEST(BitMapTest, CompleteOnlyWhenEveryBitIsSet) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> sets;
        bool complete;
    };
    const Case cases[] = {
        {"both bits set", {{0, true}, {1, true}}, true},
        {"one bit set three times", {{0, true}, {0, true}, {0, true}}, false},
        {"set, cleared, set again", {{0, true}, {1, true}, {1, false}, {1, true}}, true},
        {"clearing a clear bit", {{0, false}, {0, true}, {1, true}}, true},
        {"one bit cleared after both", {{0, true}, {1, true}, {0, false}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitMap map(2);
        for (const auto& [index, value] : c.sets) map.Set(index, value);
        EXPECT_EQ(map.CheckMax(), c.complete);
        // Checks something only for complete maps: bit 0 must still read as set after CheckMax.
        // Incomplete rows pass regardless.
        EXPECT_TRUE(map.Get(0) || !c.complete);
    }
    BitMap empty(0);
    EXPECT_TRUE(empty.CheckMax());
}

TEST(BitMapTest, AdoptedBytesAreCountedInBits) {
    BitMap full(Bytes{255, 255, 255});
    EXPECT_TRUE(full.CheckMax());
    // 254 has just its lowest bit clear, which is bit 8 of the map.
    BitMap partial(Bytes{255, 254, 255});
    EXPECT_FALSE(partial.CheckMax());
    partial.Set(8, true);
    EXPECT_TRUE(partial.CheckMax());

    BitMap threeBytes(Bytes{0, 0, 0});
    // Three bytes give 24 bits; bit 23 is the top bit of the last byte, printed as 128.
    threeBytes.Set(23, true);
    EXPECT_TRUE(threeBytes.Get(23));
    EXPECT_THROW(threeBytes.Get(24), std::out_of_range);
    threeBytes.Fix();  // the bit count is known: nothing to fill in or drop
    EXPECT_EQ(threeBytes.ToString(), "0,0,128,");
}

TEST(BitMapTest, DroppedMapReadsAsAllSet) {
    BitMap map(10);
    for (int i = 0; i < 10; ++i) map.Set(i, true);
    ASSERT_TRUE(map.CheckMax());
    EXPECT_TRUE(map.Get(0));
    EXPECT_TRUE(map.Get(9));
    // Reading as all set covers the ten counted bits; spare bit 10 still reads clear.
    EXPECT_FALSE(map.Get(10));
    EXPECT_THROW(map.Get(16), std::out_of_range);
    EXPECT_EQ(map.ToString(), "255,3,");
    map.Set(3, true);
    EXPECT_TRUE(map.CheckMax());

    // Clearing bit 3 takes 8 from 255, leaving 247.
    map.Set(3, false);  // brings the bytes back with that one bit clear
    EXPECT_FALSE(map.Get(3));
    EXPECT_EQ(map.ToString(), "247,3,");
    EXPECT_FALSE(map.CheckMax());
    map.Set(3, true);
    EXPECT_TRUE(map.CheckMax());
}

TEST(BitMapTest, BitsPastTheCountNeitherCompleteTheMapNorGetLost) {
    BitMap map(10);
    for (int i = 0; i < 9; ++i) map.Set(i, true);
    // Ten bits are now set, as many as the count, but one is a spare bit. Counting it would report
    // the map complete too early.
    map.Set(12, true);
    EXPECT_FALSE(map.CheckMax()) << "bit 9 is still clear";
    map.Set(9, true);
    EXPECT_TRUE(map.CheckMax());
    EXPECT_TRUE(map.Get(12));
    // The second byte holds bits 8, 9 and 12: 1 + 2 + 16 = 19.
    EXPECT_EQ(map.ToString(), "255,19,");
    map.Set(12, false);
    EXPECT_TRUE(map.CheckMax());
    EXPECT_EQ(map.ToString(), "255,3,");
    map.Set(12, true);  // a dropped map gets its bytes back for a bit it does not read as set
    EXPECT_TRUE(map.Get(12));
    EXPECT_TRUE(map.Get(9));
}

// A map made from no bytes has nothing left to set, so it counts as complete.
TEST(BitMapTest, FixDropsAnEmptyMap) {
    BitMap empty(Bytes{});
    empty.Fix();
    EXPECT_TRUE(empty.CheckMax());
    EXPECT_EQ(empty.ToString(), "");
}

}  // namespace
