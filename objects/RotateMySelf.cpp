/*
 * Start copies the local angles once; Update then adds to that copy and writes it back, so an
 * angle set elsewhere after Start is overwritten on the next turning frame.
 */
#include "objects/RotateMySelf.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void RotateMySelf::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("speed", speed);
    v.field("rotateTrans", rotateTrans);
}

void RotateMySelf::Start() {
    trans = transform();
    rotateAngleTmp = trans->localEulerAngles();
    if (rotateTrans) rotateTrans->SetActive(speed != 0);
}

void RotateMySelf::Update() {
    if (!trans || speed == 0) return;
    // At speed 120, a frame of 0.02 s adds 2.4 degrees.
    rotateAngleTmp = rotateAngleTmp + angleVector * (speed * Time::deltaTime());
    trans->setLocalEulerAngles(rotateAngleTmp);
}

ZR_REGISTER_COMPONENT(RotateMySelf);

}  // namespace zr
