#pragma once
// An open polyline collider (two-sided segments between consecutive points). Points closer than
// the solver's tolerance are merged; fewer than two distinct points give no shape at all, which
// is how a collapsed rope segment stays harmless.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace zr {

class EdgeCollider2D final : public Collider2D {
    ZR_COMPONENT(EdgeCollider2D)
public:
    void visit(FieldVisitor& v) override;

    // Points in the object's local space (before offset and scale).
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

protected:
    void Describe(physics::Geometry& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace zr
