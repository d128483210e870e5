#pragma once
// A collider's shape in its object's local space, as the collider classes describe it: a circle,
// closed polygon paths, or an open edge path. The shape builder turns it into solver shapes.

#include <vector>

#include "engine/base/Math.h"

namespace zr::physics {

struct Geometry {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Polygon;
    Vector2 center;  // circle
    float radius = 0;
    // Polygon: closed paths (any winding). Edge: one open path.
    std::vector<std::vector<Vector2>> paths;
};

}  // namespace zr::physics
