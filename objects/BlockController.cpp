/*
 * Plays one knock sound when contact with a tagged block or the ground begins; other contacts stay
 * silent, as does everything while no SoundManager exists.
 */
#include "objects/BlockController.h"

#include "engine/physics/Collision2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "services/SoundManager.h"

namespace zr {

void BlockController::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject();
    if (!other || !(other->CompareTag("Block") || other->CompareTag("Ground"))) return;
    if (SoundManager::Instance) SoundManager::Instance->ObjVObj();
}

ZR_REGISTER_COMPONENT(BlockController);

}  // namespace zr
