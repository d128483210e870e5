#pragma once
// An orbiter: circles the world position of targetPos at speed degrees per second.

#include "engine/scene/Component.h"

namespace zr {

class RotateAroundObj : public Component {
    ZR_COMPONENT(RotateAroundObj)
public:
    Ref<Transform> trans;
    float speed = 30;
    Ref<Transform> targetPos;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace zr
