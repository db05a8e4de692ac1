// BitMap: numbered flags stored as the bits of a byte array, with a count of set bits so that the
// holder can drop the array once every bit is set (a dropped map reads as all set). One thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BitMap {
public:
    // Adopts the bytes; MaxNum is 8 per byte and bits already set are counted.
    explicit BitMap(std::vector<std::uint8_t> map);
    // length bits, all clear.
    explicit BitMap(int length);

    // Bit index: bit (index mod 8) of byte (index div 8). An index outside the bytes throws
    // std::out_of_range; a dropped map answers true for bits below MaxNum.
    bool Get(long long index) const;
    // Sets or clears bit index. Bits of the last byte past the bit count are kept but not counted.
    // Changing a bit of a dropped map brings its bytes back.
    void Set(long long index, bool value);
    // True when every counted bit is set; then drops the bytes unless a bit past the count is set.
    bool CheckMax();
    // Fills an unset MaxNum with the bits of the map and drops it when every bit is set.
    void Fix();
    // The decimal value of every byte, each followed by a comma; empty for an empty map.
    std::string ToString() const;

    // Bits 0 to count - 1 set in the fewest bytes that hold them.
    static std::vector<std::uint8_t> GenAllTrueByMaxNum(int count);

private:
    static std::size_t ByteCount(long long bits) { return static_cast<std::size_t>((bits + 7) / 8); }
    std::size_t CheckedByte(long long index) const;

    std::optional<std::vector<std::uint8_t>> Map;
    long long Num = 0;
    long long MaxNum = 0;
};
