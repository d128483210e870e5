/*
 * Links an erasable obstacle to the stage controller and carries out its removal. Enabling
 * subscribes it to the armed and disarmed callbacks; arming lifts the sprite and starts the pulse
 * coroutine, and disarming restores the draw order and clears isActive, which the pulse polls.
 * HideObject hands the final steps to a pooled effect, or runs them at once when there is none.
 */
#include "objects/RemovableObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/GameplayController.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/AnimObject.h"
#include "objects/ObjectPooler.h"

namespace zr {

void RemovableObject::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("sr", sr);
    v.field("action", action);
    v.op("OnActiveErase", this, &RemovableObject::OnActiveErase);
    v.op("OnDeactiveErase", this, &RemovableObject::OnDeactiveErase);
    v.op("DeactiveObject", this, &RemovableObject::DeactiveObject);
}

void RemovableObject::Awake() {
    if (!sr) sr = GetComponent<SpriteRenderer>();
    if (!sr) sr = GetComponentInChildren<SpriteRenderer>(true);
}

void RemovableObject::OnEnable() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // Records that the joining took place, so OnDisable undoes it only then; an object enabled
    // without a controller has nothing to leave.
    registered_ = true;
    gc->AddRemovable(this);
    eraseSub_ = gc->onErase.Add([this] { OnActiveErase(); });
    deactiveSub_ = gc->onDeactiveErase.Add([this] { OnDeactiveErase(); });
}

void RemovableObject::OnDisable() {
    // Cleared before the early return, so the pulse is told to end even without a controller.
    isActive = false;
    GameplayController* gc = GameplayController::instance;
    if (!gc || !registered_) return;
    registered_ = false;
    gc->onErase.Remove(eraseSub_);
    gc->onDeactiveErase.Remove(deactiveSub_);
    gc->RemoveRemovable(this);
}

void RemovableObject::OnActiveErase() {
    // Armed twice in a row: the layer saved the first time is the sprite's own.
    if (sr && !lifted_) {
        normalLayerName = sr->sortingLayerName;
        normalSortingOrder = sr->sortingOrder;
        sr->sortingLayerName = kLiftedLayer;
        sr->sortingOrder = kLiftedOrder;
        lifted_ = true;
    }
    // Disarming only clears a flag. If the booster is armed again before the old pulse wakes, that
    // pulse would find isActive true and run beside the new one.
    if (pulse_) StopCoroutine(pulse_);
    pulse_ = StartCoroutine(DoActive());
}

void RemovableObject::OnDeactiveErase() {
    if (sr && lifted_) {
        sr->sortingLayerName = normalLayerName;
        sr->sortingOrder = normalSortingOrder;
    }
    lifted_ = false;
    isActive = false;
}

Coroutine RemovableObject::DoActive() {
    isActive = true;
    GameplayController* gc = GameplayController::instance;
    // |cos| repeats every pi, so speedFade is the number of frames per swing: 60 gives 60 frames.
    // The fallback of 1.5 gives alphas 1.4, 0.9, 0.9 and then 1.4 again. The test above zero
    // protects the division below.
    float speedFade = gc && gc->speedFade > 0 ? gc->speedFade : 1.5f;
    Color start = sr ? sr->color : Color::white();
    float phase = 0;
    while (isActive) {
        // Alpha swings between 0.4 and 1.4; the colour keeps its red, green and blue.
        if (sr) sr->color = Color{start.r, start.g, start.b, std::fabs(std::cos(phase)) + 0.4f};
        phase += std::numbers::pi_v<float> / speedFade;
        co_await NextFrame{};
    }
    if (sr) sr->color = Color::white();
}

void RemovableObject::HideObject(std::function<void()> done) {
    action.Invoke();
    // The effect may finish after this object is gone, so the callback holds a Ref and checks it.
    // done is captured by value because it must outlast this call, and it runs whether or not the
    // object still exists.
    Ref<RemovableObject> self = this;
    auto finish = [self, done] {
        if (done) done();
        if (self) self->DeactiveObject();
    };
    GameplayController* gc = GameplayController::instance;
    // Each link from controller to AnimObject may be absent; a gap anywhere leaves anim null and
    // takes the branch without an effect.
    ObjectPooler* pool = gc && gc->erasePooler ? gc->erasePooler->GetComponent<ObjectPooler>() : nullptr;
    GameObject* fx = pool ? pool->getPoolObject() : nullptr;
    AnimObject* anim = fx ? fx->GetComponent<AnimObject>() : nullptr;
    if (!anim) {
        // Without the effect the object still goes, at once.
        Log::Warning("EFFECT: no erase effect in the stage's pool; ", gameObject()->path(),
                     " goes without one");
        finish();
        return;
    }
    // The callback is set before the effect is activated, so it is in place by the time the effect
    // can hide.
    anim->SetActionOnHide(finish);
    Vector3 p = transform()->position();
    fx->transform()->setPosition({p.x, p.y, -3});
    fx->SetActive(true);
}

void RemovableObject::DeactiveObject() {
    gameObject()->SetActive(false);
}

ZR_REGISTER_COMPONENT(RemovableObject);

}  // namespace zr
