/*
 * Hides its object after duration seconds, counted from each enabling, and runs action just
 * before; a duration of 0 or less sets no timer.
 */
#include "objects/AnimObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void AnimObject::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("duration", duration);
    v.op("HideObject", this, &AnimObject::HideObject);
}

void AnimObject::OnEnable() {
    // The effect's length stands in for its animation's end event.
    if (duration > 0) Invoke("HideObject", duration);
}

void AnimObject::HideObject() {
    CancelInvoke("HideObject");
    // The callback is taken out before it runs, so it runs once.
    auto fn = std::move(action);
    action = nullptr;
    if (fn) fn();
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(AnimObject);

}  // namespace zr
