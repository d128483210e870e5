/*
 * Drives the "Active" flag of a button's animator from pointer events, and runs the virtual Action
 * when the bound press calls DoActive.
 */
#include "menus/ButtonAnim.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "services/SoundManager.h"

namespace zr {

void ButtonAnim::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("anim", anim);
    v.op("Sfx", this, &ButtonAnim::Sfx);
    v.op("DoActive", this, &ButtonAnim::DoActive);
}

void ButtonAnim::Start() {
    // An animator set in the prefab wins; this is only the fallback.
    if (!anim) anim = GetComponent<Animator>();
}

void ButtonAnim::OnPointerDown(const PointerEvent&) {
    SetFlag(true);
}

void ButtonAnim::OnPointerUp(const PointerEvent&) {
    SetFlag(false);
}

void ButtonAnim::Sfx() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

void ButtonAnim::DoActive() {
    Action();
    SetFlag(false);
}

// Without an animator or a controller this does nothing, so a button needs no animation to act.
void ButtonAnim::SetFlag(bool on) {
    // The action may have hidden the button (and its animator) already.
    if (anim && anim->hasController()) anim->SetBool("Active", on);
}

ZR_REGISTER_COMPONENT(ButtonAnim);

}  // namespace zr
