/*
 * Hangs a timed run on the path follower: the first ball collision calls Active, which starts the
 * base follower and a coroutine that later ends the run.
 */
#include "objects/TouchMove.h"

#include <cmath>

#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void TouchMove::visit(FieldVisitor& v) {
    PathFollower::visit(v);
    v.field("con", con);
    v.field("target", target);
    v.field("canRotate", canRotate);
    v.field("directTo", directTo);
}

void TouchMove::Start() {
    rb = GetComponent<Rigidbody2D>();
}

void TouchMove::OnCollisionEnter2D(const Collision2D& collision) {
    if (isTouchBall) return;
    GameObject* other = collision.gameObject();
    if (!other || !other->CompareTag(kBallTag)) return;
    Active();
    isTouchBall = true;
}

void TouchMove::Active() {
    // With _target already set, a repeated call neither runs the base again nor starts a second
    // timer.
    if (_target) return;
    PathFollower::Active();
    canMove = true;
    Track(StartCoroutine(StopAfterRun()));
}

Coroutine TouchMove::StopAfterRun() {
    // Speed 2 and con 3 give 2 x 3 x 0.5 = 3 seconds; a negative or non-finite product waits 0.
    float run = speed * con * 0.5f;
    co_await WaitForSeconds{std::isfinite(run) && run > 0 ? run : 0.0f};
    canMove = false;
    if (rb) rb->setBodyType(RigidbodyType2D::Kinematic);
}

ZR_REGISTER_COMPONENT(TouchMove);

}  // namespace zr
