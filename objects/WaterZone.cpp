/*
 * Weighs the kinetic energy of what enters the trigger and lets slow or light bodies in silently.
 */
#include "objects/WaterZone.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/EffectController.h"
#include "services/SoundManager.h"

namespace zr {

void WaterZone::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("pos", pos);
}

void WaterZone::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    Rigidbody2D* body = other->attachedRigidbody();
    // A collider with no attached body may still sit under an object that has one.
    if (!body) body = other->gameObject()->GetComponentInParent<Rigidbody2D>();
    if (!body) return;
    Vector2 v = body->velocity();
    // Mass 1 at speed 1 has energy 0.5 and stays silent; at speed 2 it has 2 and splashes.
    if (0.5f * body->mass() * v.sqrMagnitude() <= kSplashEnergy) return;
    if (SoundManager::Instance) SoundManager::Instance->WaterDrop();
    Vector3 surface = pos ? pos->position() : transform()->position();
    if (EffectController::instance) EffectController::instance->WaterSplash(other->transform(), surface);
}

ZR_REGISTER_COMPONENT(WaterZone);

}  // namespace zr
