/*
 * Each contact stores the body's current speed in f and compares it strictly: with the default
 * minBreak of 1, a speed of 1 is silent and 1.2 knocks. Without a body the speed counts as 0.
 */
#include "objects/StickController.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "services/SoundManager.h"

namespace zr {

void StickController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("_rigid", _rigid);
    v.field("minBreak", minBreak);
}

void StickController::Awake() {
    if (!_rigid) _rigid = GetComponent<Rigidbody2D>();
}

void StickController::OnCollisionEnter2D(const Collision2D&) {
    f = _rigid ? _rigid->velocity().magnitude() : 0;
    if (f > minBreak && SoundManager::Instance) SoundManager::Instance->ObjVObj();
}

ZR_REGISTER_COMPONENT(StickController);

}  // namespace zr
