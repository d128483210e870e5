#pragma once
// The TNT crate's fireball: a main burst, shock rings, sparks, a flash and debris, played
// together. The force form sizes the rings to the blast. In use while its main burst (or, without
// one, its first ring) plays.

#include <vector>

#include "objects/EffectAbstract.h"

namespace zr {

class ParticleSystem;
class SparkParticles;

class Explosion : public EffectAbstract {
    ZR_COMPONENT(Explosion)
public:
    Ref<ParticleSystem> Main;
    std::vector<Ref<ParticleSystem>> Ring;
    Ref<SparkParticles> Sparks;
    Ref<ParticleSystem> Flash;
    std::vector<Ref<ParticleSystem>> Debris;

    void visit(FieldVisitor& v) override;
    bool IsActive() const override;
    using EffectAbstract::Active;
    void Active(Vector3 pos) override;
    // force is clamped to 4..14; the rings' particles start at most force * 0.03 + 0.08 across.
    void Active(Vector3 pos, float force) override;
    void Active(Vector3, Color, bool) override {}
    void Play();
};

}  // namespace zr
