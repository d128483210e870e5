#pragma once
// Surface properties of a collider: friction and bounciness. Two touching colliders combine them
// as the solver does: friction is the geometric mean, bounciness the larger of the two.

#include "engine/scene/Fields.h"

namespace zr {

struct PhysicsMaterial2D {
    // Coulomb friction, 0 (ice) and up; 0.4 by default.
    float friction = 0.4f;
    // Restitution: 0 stops dead, 1 bounces back at the impact speed.
    float bounciness = 0.0f;

    void visit(FieldVisitor& v) {
        v.field("friction", friction);
        v.field("bounciness", bounciness);
    }
    bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace zr
