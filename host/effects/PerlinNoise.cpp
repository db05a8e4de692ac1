/*
 * Computes gradient noise on a whole-number grid. A point is split into its cell and its offset
 * within it, a shuffled table picks a gradient for each of the four corners, and their
 * contributions are blended along a smooth curve and rescaled to [0, 1]. The pattern repeats every
 * 256 units on both axes. The table is built on the first call and only read afterwards.
 */
#include "host/effects/PerlinNoise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Host {

namespace {
// A fixed shuffle of 0..255, repeated once so that lookups need no wrap.
struct Permutation {
    // The largest index used is 255 + 255 + 1 = 511, so 512 entries are just enough.
    std::array<std::uint8_t, 512> p{};
    Permutation() {
        std::array<std::uint8_t, 256> base{};
        for (int i = 0; i < 256; ++i) base[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        // A fixed start gives the same table in every run; it must not be 0, where xorshift would
        // stick.
        std::uint32_t state = 0x2545F491u;
        for (int i = 255; i > 0; --i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Swapping with a place in 0..i keeps each value exactly once.
            std::swap(base[static_cast<std::size_t>(i)], base[state % static_cast<std::uint32_t>(i + 1)]);
        }
        for (std::size_t i = 0; i < 512; ++i) p[i] = base[i & 255];
    }
};
const Permutation& Perm() {
    // A local static is built once even when several threads arrive together.
    static const Permutation perm;
    return perm;
}

float Fade(float t) {
    // Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease;
    // 0.5 maps to 0.5.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Eight unit gradients: the axes and the diagonals.
float Gradient(std::uint8_t hash, float x, float y) {
    constexpr float d = 0.70710678f;
    switch (hash & 7) {
        case 0: return x;
        case 1: return -x;
        case 2: return y;
        case 3: return -y;
        case 4: return d * (x + y);
        case 5: return d * (x - y);
        case 6: return d * (-x + y);
        default: return d * (-x - y);
    }
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

float PerlinNoise(float x, float y) {
    // Infinity and NaN cannot be converted to a cell number, so they get the middle value.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    // Masking wraps negative cells as well: x = -0.25 has floor -1, so cell 255 and offset 0.75.
    const auto xi = static_cast<std::size_t>(static_cast<std::int64_t>(fx) & 255);
    const auto yi = static_cast<std::size_t>(static_cast<std::int64_t>(fy) & 255);
    const float dx = x - fx, dy = y - fy;
    const auto& p = Perm().p;
    const std::uint8_t aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const std::uint8_t ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float u = Fade(dx), v = Fade(dy);
    const float n = Lerp(Lerp(Gradient(aa, dx, dy), Gradient(ba, dx - 1, dy), u),
                         Lerp(Gradient(ab, dx, dy - 1), Gradient(bb, dx - 1, dy - 1), u), v);
    // With unit gradients |n| stays within sqrt(1/2), so this spans [0, 1].
    const float out = 0.5f + n * 0.70710678f;
    return out < 0.0f ? 0.0f : (out > 1.0f ? 1.0f : out);
}

}  // namespace Host
