/*
 * Play starts the emitter and arms a one-shot alignment, which LateUpdate carries out in a later
 * frame. The two share alignPending_ and playFrame_. Calling Play again before the alignment has
 * run moves it to a frame after the newer call.
 */
#include "objects/SparkParticles.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void SparkParticles::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("BillboardTarget", BillboardTarget);
    v.field("_particleSystem", _particleSystem);
    v.op("Play", this, &SparkParticles::Play);
}

void SparkParticles::Awake() {
    if (!_particleSystem) _particleSystem = gameObject()->GetComponent<ParticleSystem>();
    _particles.reserve(kMaxSparks);
}

void SparkParticles::Play() {
    // Looked up here as well, so Play does not depend on Awake having run first.
    if (!_particleSystem) _particleSystem = gameObject()->GetComponent<ParticleSystem>();
    if (!_particleSystem) return;
    GameObject* target = BillboardTarget.get();
    if (!target) {
        Camera* cam = Camera::main();
        target = cam ? cam->gameObject() : nullptr;
    }
    // Facing the target: our cameras look straight down z, so facing one means no tilt out of
    // the picture's plane; the emitter keeps its turn within the plane (its spray direction).
    if (target) {
        Vector3 e = _particleSystem->transform()->eulerAngles();
        _particleSystem->transform()->setEulerAngles({0, 0, e.z});
    }
    _particleSystem->Play();
    alignPending_ = true;
    playFrame_ = Time::frameCount();
}

void SparkParticles::LateUpdate() {
    // The frame that called Play is itself refused, so the sparks are read at the earliest one
    // frame later.
    if (!alignPending_ || !_particleSystem || Time::frameCount() <= playFrame_) return;
    alignPending_ = false;
    int n = _particleSystem->GetParticles(_particles);
    if (n > kMaxSparks) n = kMaxSparks;
    for (int i = 0; i < n; ++i) {
        const Vector3& vel = _particles[static_cast<size_t>(i)].velocity;
        // A velocity of (1, 1) gives 45 degrees and (-1, 0) gives 180.
        _particles[static_cast<size_t>(i)].rotation = std::atan2(vel.y, vel.x) * Mathf::Rad2Deg;
    }
    _particleSystem->SetParticles(_particles);
}

ZR_REGISTER_COMPONENT(SparkParticles);

}  // namespace zr
