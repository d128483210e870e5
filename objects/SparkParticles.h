#pragma once
// Sparks that point along their flight: Play turns the emitter to face its billboard target (the
// main camera when none is set) and plays it, and one frame later turns each live spark (up to
// 25) to the direction it flies.

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace zr {

class SparkParticles : public Component {
    ZR_COMPONENT(SparkParticles)
public:
    static constexpr int kMaxSparks = 25;
    Ref<GameObject> BillboardTarget;
    Ref<ParticleSystem> _particleSystem;  // taken from the object when not set

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;
    void Play();

private:
    std::vector<Particle> _particles;
    bool alignPending_ = false;
    int64_t playFrame_ = -1;
};

}  // namespace zr
