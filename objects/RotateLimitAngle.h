#pragma once
// A swinging arm: it turns back and forth between two angles at speed degrees per second,
// starting at the first angle the scene gave and heading for the other.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class RotateLimitAngle : public Component {
    ZR_COMPONENT(RotateLimitAngle)
public:
    // The two ends of the swing (degrees); after Start angle1 is the smaller.
    float angle1 = 0;
    float angle2 = 0;
    float speed = 3;
    Ref<Transform> trans;
    Vector3 angleTmp{};
    Vector3 angleVector{0, 0, 1};
    // Turning towards the larger angle.
    bool dir = false;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
};

}  // namespace zr
