#pragma once
// A geared rotor: each frame it turns by cos times its hinge's current speed (degrees per frame),
// so a wheel turned by a falling weight drives it at a fixed ratio.

#include "engine/scene/Component.h"

namespace zr {

class HingeJoint2D;

class RotateHook : public Component {
    ZR_COMPONENT(RotateHook)
public:
    Ref<HingeJoint2D> hinge;
    // The last turn, degrees per frame.
    float rotateSpeed = 0;
    // The ratio between the hinge's speed and this object's turn.
    float cos = 0;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
};

}  // namespace zr
