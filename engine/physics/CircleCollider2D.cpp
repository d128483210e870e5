/*
 * Hands Collider2D a circle in local units to bake into fixtures, and works out the scaled radius
 * separately for callers that need the world size.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/internal/Affine2.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace zr {

ZR_REGISTER_COMPONENT(CircleCollider2D);

void CircleCollider2D::visit(FieldVisitor& v) {
    Collider2D::visit(v);
    v.field("radius", radius_);
}

void CircleCollider2D::setRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Error("PHYSICS: ", name(), ": circle radius is not a number; kept");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

float CircleCollider2D::worldRadius() const {
    if (!transform()) return std::fabs(radius_);
    // Radius 0.5 under world scales 2 and 3 gives 1.5. The absolute value matches Describe, so a
    // negative radius reads the same in both, while radius() returns it as stored.
    return std::fabs(radius_) *
           physics::Affine2::FromMatrix(transform()->localToWorldMatrix()).MaxAxisScale();
}

void CircleCollider2D::Describe(physics::Geometry& out) const {
    out.kind = physics::Geometry::Kind::Circle;
    out.center = offset();
    out.radius = std::fabs(radius_);
}

}  // namespace zr
