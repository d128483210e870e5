/*
 * Turns the object about the z axis through the target's current position, so a moving target
 * takes the orbit's centre with it. Without a target the object stays where it is.
 */
#include "objects/RotateAroundObj.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void RotateAroundObj::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("speed", speed);
    v.field("targetPos", targetPos);
}

void RotateAroundObj::Start() {
    trans = transform();
}

void RotateAroundObj::Update() {
    if (!trans || !targetPos) return;
    trans->RotateAround(targetPos->position(), {0, 0, 1}, speed * Time::deltaTime());
}

ZR_REGISTER_COMPONENT(RotateAroundObj);

}  // namespace zr
