/*
 * Lends out cloned effects and launches the chapter fireworks. GetEffect returns the first idle
 * clone in the type's list and otherwise has Create add one, the same route Awake uses to fill the
 * pool ahead of time. Nothing marks a clone as lent, so the caller must activate it before asking
 * again or it gets the same one twice.
 */
#include "objects/EffectManager.h"

#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "objects/EffectAbstract.h"
#include "services/Accessibility.h"

namespace zr {

void EffectManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("effectTemplates", effectTemplates);
    v.field("fireworks", fireworks);
    v.field("fireworksTop", fireworksTop);
    v.op("FireWork", this, &EffectManager::FireWork);
    v.op("FireWorkTop", this, &EffectManager::FireWorkTop);
    v.op("StopFirework", this, &EffectManager::StopFirework);
}

void EffectManager::Awake() {
    effectList[EffectType::Explode];
    // Stops at the first failure, so a missing template logs one error and not kWarmCount of them.
    for (int i = 0; i < kWarmCount; ++i)
        if (!Create(EffectType::Explode)) break;
}

EffectAbstract* EffectManager::Create(EffectType type) {
    size_t index = static_cast<size_t>(type);
    GameObject* tpl = index < effectTemplates.size() ? effectTemplates[index].get() : nullptr;
    if (!tpl) {
        Log::Error("RENDER: ", gameObject()->path(), ": no effect template for type ",
                   static_cast<int>(type));
        return nullptr;
    }
    auto copy = CloneTree(tpl);
    // Switched off before it joins the tree, so the clone does not show until a caller activates
    // it.
    copy->SetActive(false);
    GameObject* go = gameObject()->AddChild(std::move(copy));
    // The effect has to sit on the clone's root. If it does not, the clone is destroyed and the
    // list stays as it was.
    auto* fx = go->GetComponent<EffectAbstract>();
    if (!fx) {
        Log::Error("RENDER: the effect template ", tpl->name(), " carries no effect");
        GameObject::Destroy(go);
        return nullptr;
    }
    effectList[type].emplace_back(fx);
    return fx;
}

EffectAbstract* EffectManager::GetEffect(EffectType type) {
    for (auto& fx : effectList[type])
        if (fx && !fx->IsActive()) return fx.get();
    return Create(type);
}

namespace {
// A firework's own effect plays; its burst waits for the firework's animation to call it.
void Launch(const std::vector<Ref<ParticleSystem>>& list) {
    for (auto& ps : list)
        if (ps) {
            ps->gameObject()->SetActive(true);
            ps->Play(false);
        }
}
}  // namespace

void EffectManager::FireWork() {
    if (!Accessibility::ReducedMotion()) Launch(fireworks);
}

void EffectManager::FireWorkTop() {
    if (!Accessibility::ReducedMotion()) Launch(fireworksTop);
}

// Children are stopped too, because a burst plays apart from its firework. The objects stay
// active.
void EffectManager::StopFirework() {
    for (auto& ps : fireworks)
        if (ps) ps->Stop(true, true);
}

ZR_REGISTER_COMPONENT(EffectManager);

}  // namespace zr
