/*
 * Passes an animation event on to the next ball by setting the "Active" flag of its Animator.
 */
#include "objects/BallUIController.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void BallUIController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("id", id);
    v.field("nextBall", nextBall);
    v.op("ActiveNextBall", this, &BallUIController::ActiveNextBall);
}

void BallUIController::ActiveNextBall() {
    // An empty nextBall ends the chain; a next ball without an Animator is left alone.
    if (!nextBall) return;
    if (auto* anim = nextBall->GetComponent<Animator>()) anim->SetBool("Active", true);
}

ZR_REGISTER_COMPONENT(BallUIController);

}  // namespace zr
