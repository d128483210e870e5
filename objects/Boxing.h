#pragma once
// A boxing glove on a spring arm that punches along a fixed track and draws back on a timer. At
// rest the glove sits on the track's start with no arm showing. The glove kills by its "Saw"
// collider (set in the prefab), not by code.

#include "objects/PunchCycle.h"

namespace zr {

class Boxing : public PunchCycle {
    ZR_COMPONENT(Boxing)
public:
    Boxing() : PunchCycle(0.1f, 0.3f, 2, 0.5f) {}

    float RestDistance() const override { return 0; }
};

}  // namespace zr
