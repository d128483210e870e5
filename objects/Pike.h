#pragma once
// A pike that thrusts its point along a fixed track and draws it back on a timer. At rest the
// point stays minDistance out from the track's start, so a short piece of shaft always shows.
// The point kills by its "Saw" collider (set in the prefab), not by code.

#include "objects/PunchCycle.h"

namespace zr {

class Pike : public PunchCycle {
    ZR_COMPONENT(Pike)
public:
    Pike() : PunchCycle(75, 30, 2.5f, 0) {}
    // How far the point rests out from p1 (world units); fixed, not authored.
    float minDistance = 0.75f;

    float RestDistance() const override { return minDistance; }
};

}  // namespace zr
