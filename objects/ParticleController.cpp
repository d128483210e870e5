/*
 * Replays two scene-assigned particle systems on request, stopping each before playing it so that
 * a quick second call starts a new burst. The star effect is first moved to the star it is given,
 * while the coin effect plays where it stands. An effect that is not assigned is skipped.
 */
#include "objects/ParticleController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void ParticleController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("coinParticle", coinParticle);
    v.field("starParticle", starParticle);
    // Offered by name as an operation; it takes no argument, unlike ActiveStarParticle, which
    // needs a Transform.
    v.op("ActiveCoinParticle", this, &ParticleController::ActiveCoinParticle);
}

void ParticleController::Awake() {}

void ParticleController::OnDestroy() {}

void ParticleController::ActiveStarParticle(Transform* star) {
    if (!starParticle || !star) return;
    starParticle->transform()->setPosition(star->position());
    // A fresh burst each time, while the last one's particles live out their life.
    starParticle->Stop();
    starParticle->Play();
}

void ParticleController::ActiveCoinParticle() {
    if (!coinParticle) return;
    coinParticle->Stop();
    coinParticle->Play();
}

ZR_REGISTER_COMPONENT(ParticleController);

}  // namespace zr
