/*
 * Turns rope contact into a locked or unlocked state. Start and both trigger handlers go through
 * Show, which keeps the flag, the picture, the padlock and the door in step.
 */
#include "objects/Key.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/Door.h"

namespace zr {

namespace {
constexpr const char* kRopeTag = "Rope";
}

void Key::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("targetDoor", targetDoor);
    v.field("keySpr", keySpr);
    v.field("sprites", sprites);
    v.field("lockEffect", lockEffect);
}

void Key::Show(bool unlocked) {
    isUnlocking = unlocked;
    size_t look = unlocked ? 1 : 0;
    // A missing sprite leaves the current picture in place, while the rest of the change still
    // goes on.
    if (keySpr && look < sprites.size() && sprites[look]) keySpr->sprite = sprites[look];
    if (lockEffect) lockEffect->SetActive(!unlocked);
    if (!targetDoor) return;
    if (unlocked)
        targetDoor->Unlock();
    else
        targetDoor->Lock();
}

void Key::Start() {
    if (!keySpr) keySpr = GetComponent<SpriteRenderer>();
    if (!targetDoor) Log::Warning("LEVEL: key ", gameObject()->path(), " has no door");
    // Runs after keySpr is filled in, so the locked picture reaches it, and tells the door to lock
    // from the outset.
    Show(false);
}

void Key::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->CompareTag(kRopeTag)) Show(true);
}

void Key::OnTriggerExit2D(Collider2D* other) {
    if (other && other->CompareTag(kRopeTag)) Show(false);
}

ZR_REGISTER_COMPONENT(Key);

}  // namespace zr
