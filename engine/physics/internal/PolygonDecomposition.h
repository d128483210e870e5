#pragma once
// Splits a simple polygon (convex or not, any winding) into convex pieces of at most
// `maxVertices` corners, counter-clockwise: ear clipping into triangles, then merging
// neighbours while the union stays convex. Enough for the small authored outlines of a level.

#include <vector>

#include "engine/base/Math.h"

namespace zr::physics {

class PolygonDecomposition {
public:
    // Repeated and collinear corners are dropped first. A path that is not simple (crossing
    // itself) still yields pieces, though they may not cover it exactly. Empty on < 3 corners.
    static std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& path, int maxVertices);
    // Twice the signed area (positive for counter-clockwise).
    static float SignedArea2(const std::vector<Vector2>& path);
};

}  // namespace zr::physics
