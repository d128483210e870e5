/*
 * Sorts hits on a glass's foot by the tag of the other object and decides whether the glass
 * breaks, which sound plays and whether the win is checked. The breaking itself is left to
 * GlassController.
 */
#include "objects/FootGlassController.h"

#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/GlassController.h"
#include "services/SoundManager.h"

namespace zr {

void FootGlassController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("glassController", glassController);
    v.field("minBreak", minBreak);
}

void FootGlassController::Start() {
    if (!glassController) glassController = GetComponentInParent<GlassController>();
}

void FootGlassController::OnCollisionEnter2D(const Collision2D& c) {
    // Once broken, further contacts are ignored, so the sound and win check do not repeat.
    if (!glassController || glassController->isBreak) return;
    GameObject* other = c.gameObject();
    if (!other) return;
    SoundManager* sound = SoundManager::Instance;
    // A collider with no body counts as mass 0, so its energy is 0 and it passes no threshold
    // below.
    float mass = c.rigidbody ? c.rigidbody->mass() : 0;
    float energy = GlassController::Energy(mass, c.relativeVelocity);
    if (other->CompareTag("Ground") || other->CompareTag("Spike")) {
        glassController->HideTut();
        glassController->Break();
        if (!GlassController::RequiresNobody()) {
            if (sound) sound->ObjVGlass();
            return;
        }
        if (sound) sound->BreakGlass();
        GlassController::WinCheck();
    } else if (other->CompareTag("Stick")) {
        glassController->HideTut();
        // A stick of mass 1 at speed 3 brings 4.5 and breaks the glass; at speed 2 it brings 2,
        // which only sounds a knock.
        if (energy > kStickBreak) {
            glassController->Break();
            if (sound) sound->BreakGlass();
            GlassController::WinCheck();
        } else if (energy > 1 && sound) {
            sound->ObjVGlass();
        }
    } else if (other->CompareTag("Ball")) {
        if (energy > 1) glassController->HideTut();
    }
}

ZR_REGISTER_COMPONENT(FootGlassController);

}  // namespace zr
