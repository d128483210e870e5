/*
 * Turns a stored width and height into a four-corner polygon around the offset in local units,
 * which Collider2D maps into the body's frame and bakes into fixtures.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

ZR_REGISTER_COMPONENT(BoxCollider2D);

void BoxCollider2D::visit(FieldVisitor& v) {
    Collider2D::visit(v);
    v.field("size", size_);
}

void BoxCollider2D::setSize(Vector2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Error("PHYSICS: ", name(), ": box size is not a number; kept");
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::Describe(physics::Geometry& out) const {
    // Absolute sizes keep the corners counter-clockwise: size (-2, 4) at offset (1, 0) spans x 0
    // to 2 and y -2 to 2.
    Vector2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
    Vector2 c = offset();
    out.kind = physics::Geometry::Kind::Polygon;
    out.paths = {
        {{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}}};
}

}  // namespace zr
