#pragma once
// A polygon collider: one or more simple closed paths, convex or not (concave paths are split
// into convex pieces for the solver). Winding does not matter.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace zr {

class PolygonCollider2D final : public Collider2D {
    ZR_COMPONENT(PolygonCollider2D)
public:
    void visit(FieldVisitor& v) override;

    // The first path, in the object's local space.
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> points);
    // All paths: index 0 is points(); SetPath grows the list as needed.
    int pathCount() const { return 1 + static_cast<int>(extraPaths_.size()); }
    std::vector<Vector2> GetPath(int index) const;
    void SetPath(int index, std::vector<Vector2> path);
    void setPathCount(int count);

protected:
    void Describe(physics::Geometry& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    std::vector<std::vector<Vector2>> extraPaths_;
};

}  // namespace zr
