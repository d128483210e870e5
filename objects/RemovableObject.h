#pragma once
// An obstacle the erase booster can remove. While enabled it is listed on the stage and hears
// the booster being armed (its sprite is lifted above the dimming filter and pulses) and
// disarmed; erasing runs its calls, plays the pooled effect and then hides it. The collider a
// tap hits must be on this object.

#include <functional>
#include <string>

#include "core/IRemovable.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"

namespace zr {

class SpriteRenderer;

class RemovableObject : public Component, public IRemovable {
    ZR_COMPONENT(RemovableObject)
public:
    // Drawn above the booster's dimming filter while the booster is armed.
    static constexpr const char* kLiftedLayer = "UI";
    static constexpr int kLiftedOrder = 101;

    // The sprite that pulses (this object's own, or its first child's, when the scene names none).
    Ref<SpriteRenderer> sr;
    CallList action;  // run when the object is erased
    // The pulse runs while true.
    bool isActive = false;
    // The sprite's own draw order and layer, kept while it is lifted.
    int normalSortingOrder = 0;
    std::string normalLayerName;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    // Joins the stage's list and both booster callbacks.
    void OnEnable() override;
    // Leaves them and lets the HUD recheck its erase button.
    void OnDisable() override;
    // Booster armed: lift the sprite above the filter and start pulsing.
    void OnActiveErase();
    // Booster disarmed: back to its own layer and order; the pulse ends on its next frame.
    void OnDeactiveErase();
    // Erases this object: its calls run, the effect plays, then done() runs and it hides.
    void HideObject(std::function<void()> done) override;
    GameObject* removableObject() override { return gameObject(); }
    void DeactiveObject();

private:
    Coroutine DoActive();

    int eraseSub_ = 0, deactiveSub_ = 0;
    bool lifted_ = false;
    bool registered_ = false;
    CoroutineHandle pulse_;
};

}  // namespace zr
