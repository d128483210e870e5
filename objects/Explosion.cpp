#include "objects/Explosion.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/SparkParticles.h"
#include "services/Accessibility.h"

namespace zr {

void Explosion::visit(FieldVisitor& v) {
    EffectAbstract::visit(v);
    v.field("Main", Main);
    v.field("Ring", Ring);
    v.field("Sparks", Sparks);
    v.field("Flash", Flash);
    v.field("Debris", Debris);
    v.op("Play", this, &Explosion::Play);
}

bool Explosion::IsActive() const {
    if (Main) return Main->isPlaying();
    return !Ring.empty() && Ring.front() && Ring.front()->isPlaying();
}

void Explosion::Active(Vector3 pos) {
    EffectAbstract::Active(pos);
    Play();
}

void Explosion::Active(Vector3 pos, float force) {
    EffectAbstract::Active(pos);
    force = std::clamp(force, 4.0f, 14.0f);
    float a = force * 0.3f / 10 + 0.08f;
    for (auto& ring : Ring)
        if (ring) ring->startSize = MinMax(std::max(0.1f, a - 0.1f), a);
    Play();
}

void Explosion::Play() {
    // Each part starts over, so a blast that follows another one shows whole.
    auto restart = [](ParticleSystem* ps) {
        if (!ps) return;
        ps->Stop(false, true);
        ps->Play(false);
    };
    restart(Main);
    for (auto& r : Ring) restart(r);
    if (Sparks) Sparks->Play();
    // The white flash is the one part a player who asked for less motion is spared.
    if (!Accessibility::ReducedMotion()) restart(Flash);
    for (auto& d : Debris) restart(d);
}

ZR_REGISTER_COMPONENT(Explosion);

}  // namespace zr
