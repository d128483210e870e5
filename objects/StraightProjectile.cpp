/*
 * Shoot places, shows and resets the shot, Update moves and times it, and a trigger or the time
 * limit ends it through Deactive. Deactive only hides the object, so the same one can be shot
 * again.
 */
#include "objects/StraightProjectile.h"

#include "core/Human.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"

namespace zr {

void StraightProjectile::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("speed", speed);
}

void StraightProjectile::Awake() {
    trans = transform();
}

void StraightProjectile::Update() {
    float dt = Time::deltaTime();
    Transform* t = transform();
    // Moves before the time check; at speed 8 a full flight covers about 32 units.
    t->setPosition(t->position() + t->right() * (speed * dt));
    if (timer < kLifetime)
        timer += dt;
    else
        Deactive();
}

void StraightProjectile::OnTriggerEnter2D(Collider2D* other) {
    // Once the first contact has hidden the shot, further ones are ignored, so it cannot kill
    // twice.
    if (!other || !gameObject()->activeInHierarchy()) return;
    static const int humanLayer = Layers::NameToLayer("Human");
    GameObject* go = other->gameObject();
    // The hero is on the people's layer without being a person: the shot stops on him harmlessly.
    if (go->layer() == humanLayer)
        if (Human* h = go->GetComponent<Human>()) h->KillHuman();
    Deactive();
}

void StraightProjectile::Shoot(Vector3 position, Vector3 angles) {
    Transform* t = transform();
    t->setPosition(position);
    // These angles are relative to the parent, while the position is in world space.
    t->setLocalEulerAngles(angles);
    gameObject()->SetActive(true);
    timer = 0;
}

void StraightProjectile::Deactive() {
    timer = 0;
    gameObject()->SetActive(false);
}

bool StraightProjectile::IsActive() const {
    return gameObject()->activeSelf();
}

}  // namespace zr
