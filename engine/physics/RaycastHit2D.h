#pragma once
// The result of a ray cast: what was hit, where, and how far along the ray. Reads as false when
// the ray hit nothing.

#include "engine/base/Math.h"

namespace zr {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    // World point where the ray met the collider's surface (the origin when it started inside).
    Vector2 point;
    // Surface normal at the point, pointing back towards the ray (minus the ray direction when
    // the ray started inside the collider).
    Vector2 normal;
    // World units from the origin to the point, and the same as a fraction of the cast distance.
    float distance = 0;
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

}  // namespace zr
