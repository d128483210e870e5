/*
 * Replays one particle system at a given place and colour, with the plain form passing black to
 * the coloured one.
 */
#include "objects/ExplodeFX.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void ExplodeFX::visit(FieldVisitor& v) {
    EffectAbstract::visit(v);
    v.field("ps", ps);
}

void ExplodeFX::Awake() {
    if (!ps) ps = gameObject()->GetComponentInChildren<ParticleSystem>(true);
}

// Without a particle system it counts as free.
bool ExplodeFX::IsActive() const {
    return ps && ps->isPlaying();
}

void ExplodeFX::Active(Vector3 pos) {
    Active(pos, Color::black(), false);
}

void ExplodeFX::Active(Vector3 pos, Color color, bool) {
    gameObject()->SetActive(true);
    transform()->setPosition(pos);
    if (!ps) ps = gameObject()->GetComponentInChildren<ParticleSystem>(true);
    if (!ps) return;
    // Set before Play because a start colour applies to particles as they are emitted.
    ps->startColor = color;
    ps->Stop(true, true);
    ps->Play();
}

ZR_REGISTER_COMPONENT(ExplodeFX);

}  // namespace zr
