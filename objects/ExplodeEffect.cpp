/*
 * Restarts a reused blast in full at a new place, skipping parts that are not set. The inherited
 * IsActive keeps it out of the pool's reach until its object is switched off.
 */
#include "objects/ExplodeEffect.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Vibration.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/SparkParticles.h"
#include "services/SoundManager.h"

namespace zr {

void ExplodeEffect::visit(FieldVisitor& v) {
    EffectAbstract::visit(v);
    v.field("debrisPs", debrisPs);
    v.field("ani", ani);
    v.field("explodeSFX", explodeSFX);
}

void ExplodeEffect::Active(Vector3 pos, Color, bool vibration) {
    // Moved before it is activated, so it does not appear at its previous place.
    transform()->setLocalPosition(pos);
    gameObject()->SetActive(true);
    if (ani) ani->Play("explode_ani");
    for (auto& ps : debrisPs) {
        if (!ps) continue;
        // Clears what is left of the last blast, since the same systems serve each use.
        ps->Stop(true, true);
        // Sparks are turned along their flight once they are out.
        if (auto* sparks = ps->gameObject()->GetComponent<SparkParticles>())
            sparks->Play();
        else
            ps->Play();
    }
    if (explodeSFX && SoundManager::Instance) SoundManager::Instance->PlaySFX(explodeSFX, 1);
    if (vibration) Vibration::Vibrate(50);
}

ZR_REGISTER_COMPONENT(ExplodeEffect);

}  // namespace zr
