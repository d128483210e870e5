#pragma once
// The game's one random generator. Every random choice goes through it so that a seed
// (from the command line or a script) replays a run exactly.

#include <cstdint>

#include "engine/base/Math.h"

namespace zr {

class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    // Raw 32 random bits.
    static uint32_t NextU32();
};

}  // namespace zr
