#pragma once
// Turns a collider's local geometry into Box2D shapes in some frame (a body's, or the world),
// baking in scale, mirroring and nesting. Pieces the solver cannot take (zero-area polygons,
// segments shorter than its tolerance, vanishing circles) are left out and reported.

#include <box2d/box2d.h>

#include <variant>
#include <vector>

#include "engine/physics/internal/Affine2.h"
#include "engine/physics/internal/Geometry.h"

namespace zr::physics {

using SolverShape = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape>;

struct ShapeList {
    std::vector<SolverShape> shapes;
    // Some part of the geometry was too small or too thin to keep.
    bool dropped = false;
};

class ShapeBuilder {
public:
    static const b2Shape& AsShape(const SolverShape& s);
    // Appends the shapes of g mapped through toFrame.
    static void Build(const Geometry& g, const Affine2& toFrame, ShapeList& out);
    // Outline paths of g in its local space (circles as 32-gons).
    static std::vector<std::vector<Vector2>> Outline(const Geometry& g);
    // A convex solver polygon from points (hull taken); false when the points enclose no area.
    static bool MakePolygon(const std::vector<Vector2>& points, b2PolygonShape& out);

    static constexpr int kCircleOutlineSides = 32;
};

}  // namespace zr::physics
