/*
 * Draws every value from one generator, the running host's or a fallback, which G() picks on each
 * call. Ranges and shapes are built on the same stream, so after InitState a sequence repeats only
 * if the same calls come in the same order. The shape functions redraw until a point fits and so
 * use a varying number of draws.
 */
#include "host/effects/Random.h"

#include <cmath>
#include <cstdint>
#include <random>

#include "host/loop/EngineLocal.h"

namespace Host {

namespace {
// xorshift128: small, fast and good enough for gameplay; seeded through splitmix so that
// neighbouring seeds give unrelated sequences.
struct Generator {
    std::uint32_t s[4]{};

    Generator() { Seed(std::random_device{}()); }
    explicit Generator(EngineContext&) : Generator() {}

    void Seed(std::uint64_t seed) {
        for (auto& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<std::uint32_t>(z ^ (z >> 31));
        }
        // From an all-zero state Next would answer 0 for ever.
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }
    std::uint32_t Next() {
        std::uint32_t t = s[3];
        const std::uint32_t first = s[0];
        s[3] = s[2];
        s[2] = s[1];
        s[1] = first;
        t ^= t << 11;
        t ^= t >> 8;
        s[0] = t ^ first ^ (first >> 19);
        return s[0];
    }
    // 23 random bits over 2^23 - 1 steps, so that 0 and 1 both occur.
    float Unit() { return static_cast<float>(Next() & 0x7FFFFFu) / 8388607.0f; }
};

EngineLocal<Generator> g_perHost;

Generator& G() {
    if (Generator* g = g_perHost.Get()) return *g;
    static Generator fallback;
    return fallback;
}
}  // namespace

void Random::InitState(int seed) {
    // Passing through 32 unsigned bits keeps a negative seed from being sign-extended: -1 seeds
    // with 4294967295.
    G().Seed(static_cast<std::uint32_t>(seed));
}

float Random::value() {
    return G().Unit();
}

float Random::Range(float min, float max) {
    const float t = G().Unit();
    // Written so that t = 0 and t = 1 give the bounds exactly.
    return (1.0f - t) * min + t * max;
}

int Random::Range(int min, int max) {
    // Equal bounds return without a draw, so the sequence does not move on.
    if (min == max) return min;
    // Widened first, since the distance can overflow an int: from the lowest int to the highest it
    // is 4294967295.
    const std::uint64_t span = max > min ? static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min)
                                         : static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
    // Scales a 32-bit draw to [0, span): for Range(0, 10) a draw of 2^31 gives 5, and even the
    // largest draw stays below 10.
    const std::uint64_t pick = (static_cast<std::uint64_t>(G().Next()) * span) >> 32;
    if (max > min) return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
    // Counts down from min, so Range(10, 0) gives 10 to 1.
    return static_cast<int>(static_cast<std::int64_t>(min) - static_cast<std::int64_t>(pick));
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Points in the square's corners are thrown away, which keeps the rest even over the disc;
        // about 79% pass.
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float m = p.Magnitude();
        // A point too near the centre has no dependable direction and might divide by zero, so it
        // is drawn again.
        if (m > 1e-4f) return p / m;
    }
}

}  // namespace Host
