#pragma once
// How particles meet the physics world without the renderer depending on it: the physics layer
// installs a ray cast against colliders of a mask and a push for the bodies particles strike.
// Until it does, colliding particles fly through everything.

#include <cstdint>
#include <functional>

#include "engine/base/Math.h"

namespace zr {

class GameObject;

struct ParticleHit {
    Vector2 point;
    Vector2 normal;                // unit, pointing out of the collider
    GameObject* object = nullptr;  // the collider's object
};

class ParticlePhysics {
public:
    // First collider of a layer in mask crossed by a circle of radius moving from `from` to `to`.
    using CastFn =
        std::function<bool(Vector2 from, Vector2 to, float radius, uint32_t mask, ParticleHit& hit)>;
    // Pushes the body of object with force (world units, applied at point as an impulse).
    using PushFn = std::function<void(GameObject* object, Vector2 force, Vector2 point)>;

    static void SetHooks(CastFn cast, PushFn push);
    static bool Cast(Vector2 from, Vector2 to, float radius, uint32_t mask, ParticleHit& hit);
    static void Push(GameObject* object, Vector2 force, Vector2 point);
    static bool installed();
};

}  // namespace zr
