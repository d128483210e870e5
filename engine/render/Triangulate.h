#pragma once
// Fills a simple polygon (an outline that does not cross itself, either winding) with
// triangles by ear clipping; used to draw ground and blocks from their collider outlines.

#include <vector>

#include "engine/base/Math.h"

namespace zr {

// Triangle indices into outline (three per triangle); empty when the outline has fewer than three
// distinct points. Self-crossing outlines still give triangles, not necessarily a clean fill.
std::vector<int> Triangulate(const std::vector<Vector2>& outline);
// Signed area (positive for counter-clockwise outlines).
float SignedArea(const std::vector<Vector2>& outline);

}  // namespace zr
