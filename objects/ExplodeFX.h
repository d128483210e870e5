#pragma once
// The TNT crate's smoke and fire burst: one particle effect, black by default or in the colour
// given; in use while its particles are still playing.

#include "objects/EffectAbstract.h"

namespace zr {

class ParticleSystem;

class ExplodeFX : public EffectAbstract {
    ZR_COMPONENT(ExplodeFX)
public:
    Ref<ParticleSystem> ps;  // taken from the object when not set

    void visit(FieldVisitor& v) override;
    void Awake() override;
    bool IsActive() const override;
    using EffectAbstract::Active;
    void Active(Vector3 pos) override;
    void Active(Vector3 pos, Color color, bool vibration) override;
};

}  // namespace zr
