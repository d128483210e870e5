#pragma once
// A hint's picture that turns on the spot (a ring round what the hint points at), by a fixed
// angle each frame.

#include "engine/scene/Component.h"

namespace zr {

class CircleTutAnim : public Component {
    ZR_COMPONENT(CircleTutAnim)
public:
    void visit(FieldVisitor& v) override;
    void Update() override;

    // Degrees per frame about z (negative turns clockwise).
    int angle = -2;
};

}  // namespace zr
