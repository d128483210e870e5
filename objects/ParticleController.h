#pragma once
// The star and coin particles of the win panel: a burst where a star lands and a sparkle at the
// coin counter each time a coin reaches it. One instance (`instance`, the first created).

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class ParticleSystem;
class Transform;

class ParticleController : public SingleInstance<ParticleController> {
    ZR_COMPONENT(ParticleController)
public:
    ZR_INSTANCE_NAME(instance)

    Ref<ParticleSystem> coinParticle;
    Ref<ParticleSystem> starParticle;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // Moves the star particles to the star's world position and plays them.
    void ActiveStarParticle(Transform* star);
    // Plays the coin particles where they stand (at the counter).
    void ActiveCoinParticle();
};

}  // namespace zr
