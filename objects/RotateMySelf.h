#pragma once
// A spinner: turns about its z axis at speed degrees per second; its indicator shows only while
// it turns at all.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class RotateMySelf : public Component {
    ZR_COMPONENT(RotateMySelf)
public:
    Ref<Transform> trans;
    float speed = 120;
    // May be empty.
    Ref<GameObject> rotateTrans;
    Vector3 rotateAngleTmp{};
    Vector3 angleVector{0, 0, 1};

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace zr
