/*
 * Latches on the first trigger contact and sets one Animator flag on the door and one on the
 * button.
 */
#include "objects/DoorButton.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void DoorButton::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("door", door);
    v.field("isPress", isPress);
}

void DoorButton::Start() {
    anim = GetComponentInChildren<Animator>(true);
    // A missing door is only reported; the button can still be pressed and animated.
    if (!door) Log::Warning("LEVEL: door button ", gameObject()->path(), " has no door");
}

void DoorButton::OnTriggerEnter2D(Collider2D*) {
    // isPress is also a scene field, so a button set as pressed there ignores every contact.
    if (isPress) return;
    isPress = true;
    if (door)
        if (auto* a = door->GetComponent<Animator>()) a->SetBool("Open", true);
    if (anim) anim->SetBool("Active", true);
}

ZR_REGISTER_COMPONENT(DoorButton);

}  // namespace zr
