#pragma once
// Where a piece being moved comes to rest: on the editor's grid, unless one of its edges comes
// close to an edge of another piece, in which case it lines up with that edge exactly (side by
// side or flush), each axis on its own.

#include <vector>

#include "engine/base/Math.h"

namespace zr {

class EdgeSnap {
public:
    // How close (world units) an edge must come to another's to line up with it.
    static constexpr float kReach = 0.25f;
    // `moving` is the piece's box with its centre at `centre`; `wanted` the centre the pointer
    // asks for. The centre to use: grid-snapped, then pulled onto the nearest edge within reach
    // of any box in `others`.
    static Vector2 Place(const Rect& moving, Vector2 centre, Vector2 wanted, const std::vector<Rect>& others,
                         float grid);
};

}  // namespace zr
