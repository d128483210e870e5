#pragma once
// The pooled blast of bombs and shells: placed where it goes off, it plays its animation
// ("explode_ani", which switches the object off at its end), its debris and its sound, and
// vibrates the device when asked.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "objects/EffectAbstract.h"

namespace zr {

class Animator;
class ParticleSystem;

class ExplodeEffect : public EffectAbstract {
    ZR_COMPONENT(ExplodeEffect)
public:
    std::vector<Ref<ParticleSystem>> debrisPs;
    Ref<Animator> ani;
    AudioClipPtr explodeSFX;

    void visit(FieldVisitor& v) override;
    using EffectAbstract::Active;
    // pos is a local position (the pool's objects sit at the origin); the colour is not used.
    void Active(Vector3 pos, Color color, bool vibration) override;
};

}  // namespace zr
