#include "objects/BystanderCue.h"

#include "core/LevelEvents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace zr {

void BystanderCue::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("on", on);
    v.field("watch", watch);
    v.field("delay", delay);
    v.field("action", action);
    v.op("Trigger", this, &BystanderCue::Trigger);
    v.op("Run", this, &BystanderCue::Run);
}

void BystanderCue::OnEnable() {
    // Each handler reads `on` when its moment comes, so the moment may be set after enabling.
    savedSub_ = Subscription(LevelEvents::peopleSaved, [this](int saved, int required) {
        if ((on == BystanderMoment::Saved && saved >= 1) || (on == BystanderMoment::Won && saved >= required))
            Trigger();
    });
    // A level that requires nobody is won by its props.
    wonSub_ = Subscription(LevelEvents::propsWon, [this] {
        if (on == BystanderMoment::Won) Trigger();
    });
    diedSub_ = Subscription(LevelEvents::personDied, [this](Vector3) {
        if (on == BystanderMoment::Died) Trigger();
    });
}

void BystanderCue::OnDisable() {
    savedSub_ = Subscription();
    wonSub_ = Subscription();
    diedSub_ = Subscription();
}

void BystanderCue::Start() {
    // A watch that is missing from the start would count as gone at once.
    watching_ = on == BystanderMoment::Gone && watch && watch->activeInHierarchy();
}

void BystanderCue::Update() {
    if (!watching_ || fired_) return;
    if (!watch || !watch->activeInHierarchy()) Trigger();
}

void BystanderCue::Trigger() {
    if (fired_) return;
    fired_ = true;
    if (delay > 0)
        Invoke("Run", delay);
    else
        Run();
}

void BystanderCue::Run() {
    action.Invoke();
}

ZR_REGISTER_COMPONENT(BystanderCue);

}  // namespace zr
