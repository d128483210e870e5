#pragma once
// A ball of a scene's ball row: its animation event lights the next ball ("Active" on nextBall).

#include "engine/scene/Component.h"

namespace zr {

class BallUIController : public Component {
    ZR_COMPONENT(BallUIController)
public:
    int id = 0;
    // An object with an Animator; may be empty (the last ball).
    Ref<GameObject> nextBall;

    void visit(FieldVisitor& v) override;
    void ActiveNextBall();
};

}  // namespace zr
