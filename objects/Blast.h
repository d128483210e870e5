#pragma once
// The blast that bombs and cannon shells share: every person inside a circle dies, and the pooled
// explosion shows where it went off.

#include <cstdint>

#include "engine/base/Math.h"

namespace zr {

class Transform;

class Blast {
public:
    // Kills every person with a collider on the layers of mask within radius (world units) of
    // centre; returns how many people were inside, dead already or not.
    static int KillInCircle(Vector2 centre, float radius, uint32_t mask);
    // The blast radius of an object: radius times the absolute x of its scale in the world.
    static float ScaledRadius(const Transform* t, float radius);
    // The pooled Explode effect at a world position, in white; vibration as asked. Nothing when the
    // scene has no effect pool.
    static void ShowExplosion(Vector3 pos, bool vibration);
};

}  // namespace zr
