/*
 * Holds the polygon's closed paths and hands them to the physics geometry. The first path lives
 * apart from the others, so path index i above 0 is found at extraPaths_[i - 1]. Every change made
 * through the setters ends in ShapeChanged, and Describe then supplies the current points with the
 * collider's offset added.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

ZR_REGISTER_COMPONENT(PolygonCollider2D);

namespace {
bool AllFinite(const std::vector<Vector2>& pts) {
    for (Vector2 p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}
}  // namespace

void PolygonCollider2D::visit(FieldVisitor& v) {
    Collider2D::visit(v);
    v.field("points", points_);
    v.field("extraPaths", extraPaths_);
}

void PolygonCollider2D::setPoints(std::vector<Vector2> points) {
    SetPath(0, std::move(points));
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index == 0) return points_;
    if (index < 0 || index >= pathCount()) return {};
    return extraPaths_[static_cast<size_t>(index - 1)];
}

// A bad index or a non-finite point leaves all paths as they were, since both checks come before
// any write.
void PolygonCollider2D::SetPath(int index, std::vector<Vector2> path) {
    if (index < 0 || index > 1000) {
        Log::Error("PHYSICS: ", name(), ": polygon path index ", index, " out of range");
        return;
    }
    if (!AllFinite(path)) {
        Log::Error("PHYSICS: ", name(), ": polygon point is not a number; path kept");
        return;
    }
    if (index == 0) {
        points_ = std::move(path);
    } else {
        // Setting path 4 of a collider with two paths resizes extraPaths_ to 4 and fills slot 3;
        // paths 2 and 3 stay empty.
        if (index >= pathCount()) extraPaths_.resize(static_cast<size_t>(index));
        extraPaths_[static_cast<size_t>(index - 1)] = std::move(path);
    }
    ShapeChanged();
}

void PolygonCollider2D::setPathCount(int count) {
    if (count < 1 || count > 1000) {
        Log::Error("PHYSICS: ", name(), ": polygon path count ", count, " out of range");
        return;
    }
    // The count includes points_, so a count of 1 drops every extra path.
    extraPaths_.resize(static_cast<size_t>(count - 1));
    ShapeChanged();
}

void PolygonCollider2D::Describe(physics::Geometry& out) const {
    out.kind = physics::Geometry::Kind::Polygon;
    out.paths.clear();
    auto add = [&](const std::vector<Vector2>& path) {
        std::vector<Vector2> shifted;
        shifted.reserve(path.size());
        for (Vector2 p : path) shifted.push_back(p + offset());
        out.paths.push_back(std::move(shifted));
    };
    add(points_);
    for (const auto& p : extraPaths_) add(p);
}

}  // namespace zr
