#include "objects/MoveablePlatform.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void MoveablePlatform::visit(FieldVisitor& v) {
    PathFollower::visit(v);
    v.field("canRotate", canRotate);
}

void MoveablePlatform::Start() {
    rb = GetComponent<Rigidbody2D>();
    Active();
    // Far off on the side the first leg leaves from, so the first check turns the right way.
    if (init && wayPoints.size() > 1)
        lastPos = wayPoints[0].x > wayPoints[1].x ? Vector3{1000, 0, 0} : Vector3{-1000, 0, 0};
}

void MoveablePlatform::OnPathStarted() {
    canMove = true;
}

void MoveablePlatform::OnFollowStep() {
    if (!canRotate || ++count < 4) return;
    count = 0;
    Vector3 g = GuidePosition();
    rotation.y = g.x < lastPos.x ? 0.0f : 180.0f;
    transform()->setLocalEulerAngles(rotation);
    lastPos = g;
}

ZR_REGISTER_COMPONENT(MoveablePlatform);

}  // namespace zr
