/*
 * Keeps a polyline in local space and describes it to the collider base as one edge path with the
 * offset added. Changing the points ends in ShapeChanged.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

ZR_REGISTER_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::visit(FieldVisitor& v) {
    Collider2D::visit(v);
    v.field("points", points_);
}

void EdgeCollider2D::setPoints(std::vector<Vector2> points) {
    // Every point is checked before the list is replaced, so one NaN or infinite coordinate leaves
    // the old points and shape untouched.
    for (Vector2 p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            Log::Error("PHYSICS: ", name(), ": edge point is not a number; points kept");
            return;
        }
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::Describe(physics::Geometry& out) const {
    out.kind = physics::Geometry::Kind::Edge;
    std::vector<Vector2> path;
    path.reserve(points_.size());
    for (Vector2 p : points_) path.push_back(p + offset());
    out.paths = {std::move(path)};
}

}  // namespace zr
