#pragma once
// A drag hint drawn in place: a finger that sweeps left and right and, beside it, a circle that
// turns (a wheel the rope goes round). Units are the finger's parent's (world units in a level,
// canvas units on a panel); the sweep runs between x = 1 - offset and x = offset - 1.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace zr {

class TutController : public Component {
    ZR_COMPONENT(TutController)
public:
    void visit(FieldVisitor& v) override;
    void Update() override;

    // ---- Set in the scene.
    // Turned about its z axis by `angle` degrees per frame while `rot` is set.
    Ref<GameObject> circle;
    // Moved by `speed` along x each frame.
    Ref<GameObject> finger;
    int angle = -3;
    bool rot = true;
    float offset = 3;
    float speed = 0.05f;
    // The finger's present direction.
    bool moveLeft = true;

    // Turns the circle back to rotation 0 and shows the finger.
    void ResetTut();
};

}  // namespace zr
