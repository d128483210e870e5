#include "engine/render/ParticlePhysics.h"

namespace zr {
namespace {
// Function-local, so the physics layer may install the hooks from its own static start-up.
struct Hooks {
    ParticlePhysics::CastFn cast;
    ParticlePhysics::PushFn push;
};
Hooks& H() {
    static Hooks h;
    return h;
}
}  // namespace

void ParticlePhysics::SetHooks(CastFn cast, PushFn push) {
    H().cast = std::move(cast);
    H().push = std::move(push);
}

bool ParticlePhysics::Cast(Vector2 from, Vector2 to, float radius, uint32_t mask, ParticleHit& hit) {
    return H().cast ? H().cast(from, to, radius, mask, hit) : false;
}

void ParticlePhysics::Push(GameObject* object, Vector2 force, Vector2 point) {
    if (H().push && object) H().push(object, force, point);
}

bool ParticlePhysics::installed() {
    return static_cast<bool>(H().cast);
}

}  // namespace zr
