/*
 * Start looks up the parent's Animator once, and each contact then uses that reference. The sound
 * and the animation are tested separately, so either works without the other.
 */
#include "objects/SpringController.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "services/SoundManager.h"

namespace zr {

void SpringController::Start() {
    Transform* parent = transform()->parent();
    ani = parent ? parent->gameObject()->GetComponent<Animator>() : nullptr;
}

void SpringController::OnCollisionEnter2D(const Collision2D&) {
    if (SoundManager::Instance) SoundManager::Instance->Spring();
    if (ani) ani->SetTrigger("Active");
}

ZR_REGISTER_COMPONENT(SpringController);

}  // namespace zr
