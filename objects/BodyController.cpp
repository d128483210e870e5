/*
 * Decides what a touch does to the glass that owns this collider. OnCollisionEnter2D sorts
 * contacts by tag, and OnCollisionStay2D tests a resting stick again, so both share StickHit. Once
 * the controller's isBreak is set, neither handler does anything more.
 */
#include "objects/BodyController.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/GlassController.h"
#include "services/SoundManager.h"

namespace zr {

void BodyController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("glassController", glassController);
    v.field("minBreak", minBreak);
}

void BodyController::Start() {
    if (!glassController) glassController = GetComponentInParent<GlassController>();
}

// Callers must have checked glassController, which is used here without a test. A stick without a
// rigid body counts as mass 0, and an energy of exactly 1 does not break the glass.
void BodyController::StickHit(const Collision2D& c) {
    float mass = c.rigidbody ? c.rigidbody->mass() : 0;
    if (GlassController::Energy(mass, c.relativeVelocity) <= 1) return;
    if (SoundManager::Instance) SoundManager::Instance->ObjVGlass();
    glassController->BreakAndCheckWin();
}

void BodyController::OnCollisionEnter2D(const Collision2D& c) {
    if (!glassController || glassController->isBreak) return;
    // Comes before the tag checks, so a contact that breaks nothing also hides the tutorial.
    glassController->HideTut();
    GameObject* other = c.gameObject();
    if (!other) return;
    if (other->CompareTag("Block") || other->CompareTag("Ground") || other->CompareTag("Spike")) {
        glassController->BreakAndCheckWin();
    } else if (other->CompareTag("Stick")) {
        StickHit(c);
    } else {
        Rigidbody2D* own = glassController->rigid.get();
        // Here the glass's own mass and velocity count, not the other object's, and the result is
        // only a sound.
        if (own && GlassController::Energy(own->mass(), own->velocity()) > 5 && SoundManager::Instance)
            SoundManager::Instance->ObjVGlass();
    }
}

void BodyController::OnCollisionStay2D(const Collision2D& c) {
    if (!glassController || glassController->isBreak) return;
    if (GameObject* other = c.gameObject(); other && other->CompareTag("Stick")) StickHit(c);
}

ZR_REGISTER_COMPONENT(BodyController);

}  // namespace zr
