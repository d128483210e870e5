#pragma once
// The drag paths the solver tries. A rope's shape is set by the round obstacles it wraps and on
// which side; where the head goes between them only matters for which wheels the free segment
// sweeps into. So a route is a list of (wheel, side) wraps, found best-first over the graph whose
// nodes are the wheels' sides and whose edges are the tangent lines between them, toward the
// rescue point; its drag points go round each wheel just outside it, so the head's sweep bends
// the rope on the chosen side.

#include <vector>

#include "engine/base/Math.h"
#include "tools/SolverLevel.h"

namespace zr {

struct SolverRoute {
    // Wheel indices and sides: +1 round it counter-clockwise, -1 clockwise.
    std::vector<int> wheels;
    std::vector<int> sides;
    // The drag's points before the final "target" (world units).
    std::vector<Vector2> points;
    // The laid rope's estimated length, and that plus the penalty for passing deadly parts.
    float length = 0;
    float cost = 0;
};

class SolverRoutes {
public:
    // How far outside a wheel the drag points go round it (world units).
    static constexpr float kOrbit = 0.6f;
    // Up to `count` routes from `from` (the rope's start) to `to` (where it connects) wrapping at
    // most `depth` of the level's wheels: the straight drag first, then the cheapest. Routes
    // longer than the level's rope limit are left out.
    static std::vector<SolverRoute> Find(const SolverLevel& level, Vector2 from, Vector2 to, int count,
                                         int depth);
};

}  // namespace zr
