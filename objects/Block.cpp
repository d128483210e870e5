/*
 * Drives a loose block's rigid body. Start finds the body, gives it the push, replaces normal
 * gravity with newGravity when gravityType is not Down, and holds the body still if the game is
 * paused; FixedUpdate then applies newGravity while the body is simulated. Water triggers
 * overwrite the body's drag and gravity scale by material. The delayed hiding calls end in
 * Deactive, which switches the object off without destroying it, so Active can show it again.
 */
#include "objects/Block.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "services/PrefKeys.h"

namespace zr {

namespace {

// Start asks only for directions other than Down, so the final return is left for a value outside
// the enum, which then pulls down at 9.81.
Vector3 GravityOf(Block::GravityType g) {
    switch (g) {
        case Block::GravityType::Up:
            return {0, Block::kGravity, 0};
        case Block::GravityType::Left:
            return {-Block::kGravity, 0, 0};
        case Block::GravityType::Right:
            return {Block::kGravity, 0, 0};
        case Block::GravityType::Down:
            break;
    }
    return {0, -Block::kGravity, 0};
}

struct WaterReaction {
    float drag, angularDrag, gravityScale;
};

// The gravity scale multiplies the world's pull: 1 keeps it, 0 cancels it and -1 turns it round.
// Plastic shares the final return with values outside the enum.
WaterReaction InWater(BlockMaterial m) {
    switch (m) {
        case BlockMaterial::Metal:
            return {4, 0.1f, 1};
        case BlockMaterial::Wood:
            return {3, 0.1f, -1};
        case BlockMaterial::Plastic:
            break;
    }
    return {3, 0.1f, 0};
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Block::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("blockType", type);
    v.field("isCutable", isCutable);
    v.field("canMakeSound", canMakeSound);
    v.field("isEffectByCustomGravity", isEffectByCustomGravity);
    v.field("gravityType", gravityType);
    v.field("rb2d", rb2d);
    v.field("floatIcon", floatIcon);
    v.field("floatVector", floatVector);
    v.field("sr", sr);
    v.field("material", material);
    v.field("initVelocity", initVelocity);
    v.field("initAngularVelocity", initAngularVelocity);
    v.field("canDropSFX", canDropSFX);
    v.op("Wake", this, &Block::Wake);
    v.op("Destroy", this, &Block::Destroy);
    v.op("DelayDestroy", this, &Block::DelayDestroy);
    v.op("DelayDeactive", this, &Block::DelayDeactive);
    v.op("Active", this, &Block::Active);
    v.op("Deactive", this, &Block::Deactive);
    v.op("Watered", this, &Block::Watered);
    v.op("ExitWater", this, &Block::ExitWater);
    v.op("DropTimerReset", this, &Block::DropTimerReset);
}

void Block::Awake() {
    _transform = transform();
    if (!sr) sr = GetComponent<SpriteRenderer>();
    if (!sr) sr = GetComponentInChildren<SpriteRenderer>(true);
}

void Block::Start() {
    if (!rb2d) rb2d = GetComponent<Rigidbody2D>();
    if (!rb2d) {
        Log::Warning("PHYSICS: block ", gameObject()->path(), " has no rigid body; it stays where it is");
        return;
    }
    if (initVelocity != Vector3{}) {
        // One bad number drops the whole push, spin included, because a NaN or infinity given to
        // the body would spread into its position.
        if (Finite(initVelocity) && std::isfinite(initAngularVelocity)) {
            rb2d->setVelocity(initVelocity.xy());
            rb2d->setAngularVelocity(initAngularVelocity);
        } else {
            Log::Warning("PHYSICS: block ", gameObject()->path(),
                         " has a push that is not a number; ignored");
        }
        // The push is given once, even if the block is started again.
        initVelocity = {};
        initAngularVelocity = 0;
    }
    if (gravityType != GravityType::Down) {
        isEffectByCustomGravity = true;
        newGravity = GravityOf(gravityType);
        // Normal gravity is switched off here, or it would add to the force from FixedUpdate: an
        // Up block would be pulled both ways at once.
        rb2d->setGravityScale(0);
        flyMat = sr ? sr->sharedMaterial() : nullptr;
        // A one-time marker: the player has met a block with its own gravity.
        if (PrefKeys::TutBlock.Get() == 0) PrefKeys::TutBlock.Set(1);
    }
    // A block started while time stands still leaves the simulation, and FixedUpdate skips it
    // until WaitForUnpause calls Wake.
    if (Time::timeScale() == 0) {
        rb2d->setSimulated(false);
        StartCoroutine(WaitForUnpause());
    }
}

Coroutine Block::WaitForUnpause() {
    while (Time::timeScale() == 0) co_await NextFrame{};
    Wake();
}

void Block::FixedUpdate() {
    if (!rb2d || !rb2d->simulated() || !isEffectByCustomGravity) return;
    // Multiplying by the mass makes the acceleration independent of it: a body of mass 2 gets a
    // force of 19.62 and still gains 9.81 units per second each second.
    rb2d->AddForce(newGravity.xy() * rb2d->mass());
    // Taken from total game time, not added up per step, so blocks that share flyMat and
    // scrollSpeed write the same offset instead of speeding up the drift. At 20 s with speed 0.1
    // the offset is -2.
    scrollVel.y = -static_cast<float>(Time::time() * scrollSpeed);
    if (flyMat) flyMat->mainTextureOffset = {scrollVel.x, scrollVel.y};
}

void Block::OnTriggerEnter2D(Collider2D* other) {
    if (other && other->CompareTag(kUnderwaterTag)) Watered();
}

void Block::OnTriggerExit2D(Collider2D* other) {
    if (other && other->CompareTag(kUnderwaterTag)) ExitWater();
}

void Block::SetBody(Rigidbody2D* body) {
    rb2d = body;
}

Rigidbody2D* Block::GetBody() const {
    return rb2d.get();
}

void Block::Wake() {
    if (rb2d) rb2d->setSimulated(true);
}

void Block::Destroy() {
    Invoke("DelayDestroy", 0.1f);
}

void Block::DelayDestroy() {
    Deactive();
}

void Block::DelayDeactive(float delay) {
    // A NaN or infinite delay becomes 0, so the block is still hidden.
    if (!std::isfinite(delay)) {
        Log::Warning("PHYSICS: block ", gameObject()->path(),
                     " was asked to hide after a delay that is not a number");
        delay = 0;
    }
    Invoke("Deactive", delay);
}

void Block::Active() {
    gameObject()->SetActive(true);
}

void Block::Deactive() {
    gameObject()->SetActive(false);
}

void Block::Watered() {
    if (!rb2d) return;
    WaterReaction w = InWater(material);
    rb2d->setDrag(w.drag);
    rb2d->setAngularDrag(w.angularDrag);
    rb2d->setGravityScale(w.gravityScale);
}

void Block::ExitWater() {
    if (!rb2d) return;
    rb2d->setDrag(0);
    rb2d->setAngularDrag(0.05f);
}

ZR_REGISTER_COMPONENT(Block);

}  // namespace zr
