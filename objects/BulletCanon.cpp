/*
 * Flies and bursts a pooled shell. Shoot places the object, activates it and pushes its body; from
 * then on Update counts the flight time while OnTriggerEnter2D waits for a hit, and whichever ends
 * the flight calls Deactive. The object's active flag doubles as the pool's free mark, so a burst
 * shell can be handed out again.
 */
#include "objects/BulletCanon.h"

#include "core/Human.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "objects/Blast.h"

namespace zr {

void BulletCanon::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("collisionMask", collisionMask);
    v.field("exploreRadius", exploreRadius);
    v.field("delayTimeBomb", delayTimeBomb);
}

void BulletCanon::Take() {
    // Shoot and Deactive both call this first, so neither relies on an earlier callback having
    // filled the references.
    if (!trans) trans = transform();
    if (!rigi) rigi = GetComponent<Rigidbody2D>();
}

void BulletCanon::Update() {
    if (timer < kLifetime) {
        timer += Time::deltaTime();
        return;
    }
    Vector3 at = transform()->position();
    if (Blast::KillInCircle(at.xy(), Blast::ScaledRadius(transform(), exploreRadius), collisionMask) > 0)
        Blast::ShowExplosion(at, false);
    Deactive();
}

void BulletCanon::OnTriggerEnter2D(Collider2D* other) {
    // Deactive clears the active state, so a second contact reported after the burst cannot set it
    // off again.
    if (!other || !gameObject()->activeInHierarchy()) return;
    if (Human* h = other->gameObject()->GetComponent<Human>())
        if (h->isDead || !h->isMoving) return;
    Vector3 at = transform()->position();
    Blast::KillInCircle(at.xy(), Blast::ScaledRadius(transform(), exploreRadius), collisionMask);
    Blast::ShowExplosion(at, false);
    Deactive();
}

void BulletCanon::Shoot(Vector3 position, Vector3 angles, Vector2 force, float torque) {
    Take();
    Transform* t = transform();
    t->setPosition(position);
    t->setLocalEulerAngles(angles);
    gameObject()->SetActive(true);
    // A new shell's timer starts at kLifetime, so without this reset its first Update would burst
    // it.
    timer = 0;
    if (!rigi) return;
    rigi->setPosition(position.xy());
    // Motion left over from the previous flight would otherwise add to this shot.
    rigi->setVelocity({0, 0});
    rigi->setAngularVelocity(0);
    rigi->AddForce(force);
    rigi->AddTorque(torque);
}

void BulletCanon::Deactive() {
    Take();
    timer = 0;
    if (rigi) rigi->setVelocity({0, 0});
    gameObject()->SetActive(false);
}

bool BulletCanon::IsActive() const {
    return gameObject()->activeSelf();
}

ZR_REGISTER_COMPONENT(BulletCanon);

}  // namespace zr
