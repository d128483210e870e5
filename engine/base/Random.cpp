/*
 * Serves every draw from one generator shared by the process, created on first use with a fixed
 * seed, so a run that does not call InitState repeats as well. Each draw advances that shared
 * state, which makes the number and order of draws part of a replay: one added call shifts the
 * results after it. Nothing locks the state, so draws must not run on two threads at once.
 */
#include "engine/base/Random.h"

#include <cmath>

namespace zr {
namespace {

// xoshiro128** seeded through splitmix64: small, fast and identical on every platform,
// unlike the standard library's distributions.
struct Generator {
    uint32_t s[4];
    uint64_t seed = 0;

    void init(uint64_t v) {
        seed = v;
        uint64_t z = v;
        for (int i = 0; i < 2; ++i) {
            z += 0x9E3779B97F4A7C15ull;
            uint64_t x = z;
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
            x ^= x >> 31;
            s[2 * i] = static_cast<uint32_t>(x);
            s[2 * i + 1] = static_cast<uint32_t>(x >> 32);
        }
        // An all-zero state would stay zero under next() and give 0 for ever.
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }

    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t next() {
        // Read before the state moves on; the updates below feed each other, so their order is
        // fixed.
        uint32_t result = rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

Generator& Gen() {
    static Generator g = [] {
        Generator x;
        x.init(0x5EEDull);
        return x;
    }();
    return g;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Gen().init(seed);
}
uint64_t Random::Seed() {
    return Gen().seed;
}
uint32_t Random::NextU32() {
    return Gen().next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the bias below 2^-32 for any span the game uses.
    uint64_t r = (static_cast<uint64_t>(Gen().next()) * span) >> 32;
    // For Range(3, 13) span is 10; a draw of 2^31 gives r = 5 and the result 8.
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
    // 24 random bits over [0, 2^24] so that both ends can occur.
    uint32_t r = Gen().next() >> 7;  // 25 bits
    uint32_t v = r % ((1u << 24) + 1);
    return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        // Points outside the circle are redrawn, which keeps the spread even; a call therefore
        // uses a varying number of draws.
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

}  // namespace zr
