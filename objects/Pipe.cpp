/*
 * Readies a blower pipe once, at Start: it brings the power into range, finds the parts by child
 * order and gives the light's particle system its push force. Nothing runs after that, so a later
 * change to power does not reach the particles.
 */
#include "objects/Pipe.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticlePhysics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void Pipe::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("isActivated", isActivated);
    v.field("power", power);
}

void Pipe::Start() {
    _transform = transform();
    // The finite test comes first because a NaN fails both range comparisons and would slip
    // through.
    if (!std::isfinite(power) || power < kMinPower || power > kMaxPower) {
        Log::Warning("LEVEL: pipe ", gameObject()->path(), " power ", power, " is outside ", kMinPower,
                     " to ", kMaxPower, "; clamped");
        // A power of 25 becomes 20 and -3 becomes 0, while NaN or infinity becomes 5.
        power = std::isfinite(power) ? std::clamp(power, kMinPower, kMaxPower) : 5.0f;
    }
    Transform* t0 = _transform->GetChild(0);
    Transform* t1 = _transform->GetChild(1);
    Transform* t2 = _transform->GetChild(2);
    pipeSprite = t0 ? t0->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    blade = t1;
    lightPS = t2 ? t2->gameObject()->GetComponent<ParticleSystem>() : nullptr;
    rotateSpeed = {0, 0, 2 * power};
    if (lightPS)
        lightPS->colliderForce = 2 * power;
    else
        Log::Warning("LEVEL: pipe ", gameObject()->path(), " has no light (child 2)");
}

ZR_REGISTER_COMPONENT(Pipe);

}  // namespace zr
