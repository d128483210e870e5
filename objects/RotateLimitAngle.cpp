/*
 * Swings a transform about z between two angles, reversing when an end is reached or passed. The
 * angle is kept in angleTmp, not read back from the transform, so an end of -30 is compared as
 * -30.
 */
#include "objects/RotateLimitAngle.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void RotateLimitAngle::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("angle1", angle1);
    v.field("angle2", angle2);
    v.field("speed", speed);
}

void RotateLimitAngle::Start() {
    trans = transform();
    angleTmp = {0, 0, angle1};
    trans->setEulerAngles(angleTmp);
    // The direction must be taken before the swap: angles 60 and -30 start at 60, turning down.
    dir = angle1 < angle2;
    if (angle1 >= angle2) std::swap(angle1, angle2);
}

void RotateLimitAngle::Update() {
    if (!trans) return;
    Vector3 step = angleVector * (speed * Time::deltaTime());
    if (dir) {
        angleTmp = angleTmp + step;
        if (angleTmp.z >= angle2) dir = false;
    } else {
        angleTmp = angleTmp - step;
        if (angleTmp.z <= angle1) dir = true;
    }
    trans->setLocalEulerAngles(angleTmp);
}

ZR_REGISTER_COMPONENT(RotateLimitAngle);

}  // namespace zr
