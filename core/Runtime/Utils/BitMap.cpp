#include "core/Runtime/Utils/BitMap.h"

#include <bit>
#include <stdexcept>

#include "host/base/Format.h"

BitMap::BitMap(std::vector<std::uint8_t> map) : MaxNum(8LL * static_cast<long long>(map.size())) {
    for (const std::uint8_t byte : map) Num += std::popcount(byte);
    Map = std::move(map);
}

BitMap::BitMap(int length) : MaxNum(length) {
    if (length < 0) throw std::length_error("BitMap length must not be negative");
    Map.emplace(ByteCount(length), std::uint8_t{0});
}

std::size_t BitMap::CheckedByte(long long index) const {
    const std::size_t bytes = Map ? Map->size() : ByteCount(MaxNum);
    if (index < 0 || static_cast<unsigned long long>(index / 8) >= bytes)
        throw std::out_of_range("Index was outside the bounds of the array.");
    return static_cast<std::size_t>(index / 8);
}

bool BitMap::Get(long long index) const {
    const std::size_t byte = CheckedByte(index);
    if (!Map) return index < MaxNum;
    return ((*Map)[byte] >> (index % 8) & 1) != 0;
}

void BitMap::Set(long long index, bool value) {
    const std::size_t byte = CheckedByte(index);
    if (!Map) {
        if (value == (index < MaxNum)) return;
        Map = GenAllTrueByMaxNum(static_cast<int>(MaxNum));
        Num = MaxNum;
    }
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    const bool wasSet = ((*Map)[byte] & mask) != 0;
    if (value == wasSet) return;
    if (value)
        (*Map)[byte] |= mask;
    else
        (*Map)[byte] &= static_cast<std::uint8_t>(~mask);
    // Bits of the last byte past MaxNum are kept but not counted: they do not make the map complete.
    if (index < MaxNum) Num += value ? 1 : -1;
}

bool BitMap::CheckMax() {
    if (Num < MaxNum) return false;
    // A dropped map reads the bits past MaxNum as clear, so one of them set keeps the bytes.
    if (Map && Map->size() == ByteCount(MaxNum) && MaxNum % 8 != 0 && (Map->back() >> (MaxNum % 8)) != 0) return true;
    Map.reset();
    return true;
}

void BitMap::Fix() {
    if (MaxNum > 0 || !Map) return;
    MaxNum = 8LL * static_cast<long long>(Map->size());
    Num = 0;
    for (const std::uint8_t byte : *Map) Num += std::popcount(byte);
    CheckMax();
}

std::string BitMap::ToString() const {
    const std::vector<std::uint8_t> bytes = Map ? *Map : GenAllTrueByMaxNum(static_cast<int>(MaxNum));
    std::string text;
    for (const std::uint8_t byte : bytes) text += Host::Format("{0},", static_cast<int>(byte));
    return text;
}

std::vector<std::uint8_t> BitMap::GenAllTrueByMaxNum(int count) {
    if (count < 0) throw std::length_error("BitMap count must not be negative");
    std::vector<std::uint8_t> map(static_cast<std::size_t>(count / 8), std::uint8_t{255});
    if (const int rest = count % 8; rest > 0) map.push_back(static_cast<std::uint8_t>((1u << rest) - 1));
    return map;
}
