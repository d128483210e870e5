/*
 * Adds angle to the local z rotation at each Update, not scaled by frame time: -2 at 60 frames a
 * second makes 120 degrees clockwise a second.
 */
#include "flow/CircleTutAnim.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(CircleTutAnim);

void CircleTutAnim::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("angle", angle);
}

void CircleTutAnim::Update() {
    Transform* t = transform();
    Vector3 e = t->localEulerAngles();
    t->setLocalEulerAngles({e.x, e.y, e.z + static_cast<float>(angle)});
}

}  // namespace zr
