#include "engine/render/ParticlePhysics.h"

namespace zr {
namespace {
ParticlePhysics::CastFn gCast;
ParticlePhysics::PushFn gPush;
}  // namespace

void ParticlePhysics::SetHooks(CastFn cast, PushFn push) {
    gCast = std::move(cast);
    gPush = std::move(push);
}

bool ParticlePhysics::Cast(Vector2 from, Vector2 to, float radius, uint32_t mask, ParticleHit& hit) {
    return gCast ? gCast(from, to, radius, mask, hit) : false;
}

void ParticlePhysics::Push(GameObject* object, Vector2 force, Vector2 point) {
    if (gPush && object) gPush(object, force, point);
}

bool ParticlePhysics::installed() {
    return static_cast<bool>(gCast);
}

}  // namespace zr
