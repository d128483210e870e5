/*
 * Reacts to a ball's collisions: a hit stores the body's speed in f, a spike switches the ball off
 * with an effect and a burst sound, and f decides whether an impact sound plays. Active and
 * Deactive only toggle the guide line, and do nothing when there is none.
 */
#include "objects/BallController.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/EffectController.h"
#include "services/SoundManager.h"

namespace zr {

void BallController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("_rigid", _rigid);
    v.field("line", line);
    v.op("Active", this, &BallController::Active);
    v.op("Deactive", this, &BallController::Deactive);
}

void BallController::Awake() {
    if (!_rigid) _rigid = GetComponent<Rigidbody2D>();
}

void BallController::OnCollisionEnter2D(const Collision2D& c) {
    GameObject* other = c.gameObject();
    if (!other) return;
    // Read before the tag checks because the sound test below needs it. Without a body the speed
    // counts as 0, so no impact sound plays. A speed of exactly 1 is still silent; 1.5 sounds.
    f = _rigid ? _rigid->velocity().magnitude() : 0;
    SoundManager* sound = SoundManager::Instance;
    if (other->CompareTag("Spike")) {
        gameObject()->SetActive(false);
        if (EffectController::instance) EffectController::instance->BallMini(transform()->position());
        if (sound) sound->BallExplose();
    }
    if (f <= kSoundSpeed || !sound) return;
    if (other->CompareTag("Ball"))
        sound->BallVBall();
    else if (other->CompareTag("Balloon"))
        sound->Balloon();
    else
        sound->BallCollisionSfx();
}

void BallController::Active() {
    if (!line) return;
    // Upside down (a half turn about z), the line is laid along the ball again.
    if (transform()->localRotation().z == 1.0f)
        line->SetPositions({{-0.005f, -0.4f, 1}, {-0.005f, 3.44f, 1}});
    line->setEnabled(true);
}

void BallController::Deactive() {
    if (line) line->setEnabled(false);
}

ZR_REGISTER_COMPONENT(BallController);

}  // namespace zr
