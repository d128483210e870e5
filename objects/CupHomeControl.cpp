/*
 * Turns a cup's first collision into at most one sound; isGrounded is set whatever was hit, so
 * touching something else first uses up the chance.
 */
#include "objects/CupHomeControl.h"

#include "engine/physics/Collision2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "services/SoundManager.h"

namespace zr {

void CupHomeControl::OnCollisionEnter2D(const Collision2D& c) {
    if (isGrounded) return;
    isGrounded = true;
    GameObject* other = c.gameObject();
    if (other && other->CompareTag("Ground") && SoundManager::Instance) SoundManager::Instance->CupDrop();
}

ZR_REGISTER_COMPONENT(CupHomeControl);

}  // namespace zr
