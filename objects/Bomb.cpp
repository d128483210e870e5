/*
 * Runs a bomb from trigger to blast: OnTriggerEnter2D lights it and schedules Explode, which kills
 * through Blast, shows the effect and destroys the object. The wasExplore flag keeps it to one
 * lighting.
 */
#include "objects/Bomb.h"

#include "core/Human.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/Blast.h"

namespace zr {

void Bomb::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("collisionMask", collisionMask);
    v.field("exploreRadius", exploreRadius);
    v.field("delayTimeBomb", delayTimeBomb);
    v.op("Explode", this, &Bomb::Explode);
}

void Bomb::Start() {
    wasExplore = false;
}

void Bomb::OnTriggerEnter2D(Collider2D* other) {
    if (wasExplore || !other) return;
    Human* h = other->gameObject()->GetComponent<Human>();
    // Only someone on the way down lights it: not a person waiting at the start, not a body.
    if (!h || h->isDead || !h->isMoving) return;
    // Set before the delayed call, so a second person entering during the delay does not schedule
    // another Explode.
    wasExplore = true;
    Invoke("Explode", delayTimeBomb);
}

void Bomb::Explode() {
    Vector3 at = transform()->position();
    // The radius follows the object's size: exploreRadius 1 at x scale -2 gives 2.
    if (gameObject()->activeInHierarchy())
        Blast::KillInCircle(at.xy(), Blast::ScaledRadius(transform(), exploreRadius), collisionMask);
    Blast::ShowExplosion(at, true);
    GameObject::Destroy(gameObject());
}

ZR_REGISTER_COMPONENT(Bomb);

}  // namespace zr
