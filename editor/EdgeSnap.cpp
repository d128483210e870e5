#include "editor/EdgeSnap.h"

#include <cmath>

#include "editor/LevelDraft.h"

namespace zr {
namespace {

// The shift (within reach) that puts one of the moving box's two edges on one of the other
// box's two edges along an axis; `best` keeps the smallest shift found so far.
void Nearest(float lo, float hi, float otherLo, float otherHi, float& best) {
    for (float mine : {lo, hi})
        for (float theirs : {otherLo, otherHi}) {
            float shift = theirs - mine;
            if (std::fabs(shift) <= EdgeSnap::kReach && std::fabs(shift) < std::fabs(best)) best = shift;
        }
}

}  // namespace

Vector2 EdgeSnap::Place(const Rect& moving, Vector2 centre, Vector2 wanted, const std::vector<Rect>& others,
                        float grid) {
    Vector2 at = LevelDraft::Snap(wanted, grid);
    // The box as it would stand at the grid position.
    const float dx = at.x - centre.x, dy = at.y - centre.y;
    const float left = moving.x + dx, right = moving.x + moving.width + dx;
    const float bottom = moving.y + dy, top = moving.y + moving.height + dy;
    float shiftX = kReach * 2, shiftY = kReach * 2;
    for (const Rect& o : others) {
        // Only boxes beside or above one another along the other axis line up.
        bool besideY = bottom <= o.y + o.height + kReach && o.y <= top + kReach;
        bool besideX = left <= o.x + o.width + kReach && o.x <= right + kReach;
        if (besideY) Nearest(left, right, o.x, o.x + o.width, shiftX);
        if (besideX) Nearest(bottom, top, o.y, o.y + o.height, shiftY);
    }
    if (std::fabs(shiftX) <= kReach) at.x += shiftX;
    if (std::fabs(shiftY) <= kReach) at.y += shiftY;
    return at;
}

}  // namespace zr
