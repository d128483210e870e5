/*
 * Animates a drag hint by fixed steps per frame, so its pace follows the frame rate; ResetTut
 * leaves the finger's position and direction as they are.
 */
#include "flow/TutController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

ZR_REGISTER_COMPONENT(TutController);

void TutController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("circle", circle);
    v.field("finger", finger);
    v.field("angle", angle);
    v.field("rot", rot);
    v.field("offset", offset);
    v.field("speed", speed);
    v.field("moveLeft", moveLeft);
    v.op("ResetTut", this, &TutController::ResetTut);
}

void TutController::Update() {
    if (rot && circle) {
        Transform* t = circle->transform();
        Vector3 e = t->localEulerAngles();
        t->setLocalEulerAngles({e.x, e.y, e.z + static_cast<float>(angle)});
    }
    if (!finger) return;
    Transform* t = finger->transform();
    Vector3 p = t->localPosition();
    p.x += moveLeft ? -speed : speed;
    t->setLocalPosition(p);
    // The test follows the move, so the finger passes a bound by about one step before it turns.
    // With offset 3 and speed 0.05 the bounds are -2 and 2: going left, -2.05 turns it and the
    // next frame brings it back to -2.
    if (moveLeft && p.x < 1 - offset)
        moveLeft = false;
    else if (!moveLeft && p.x > offset - 1)
        moveLeft = true;
}

void TutController::ResetTut() {
    if (circle) {
        Transform* t = circle->transform();
        Vector3 e = t->localEulerAngles();
        t->setLocalEulerAngles({e.x, e.y, 0});
    }
    if (finger) finger->SetActive(true);
}

}  // namespace zr
