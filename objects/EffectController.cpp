#include "objects/EffectController.h"

#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "services/SoundManager.h"

namespace zr {

void EffectController::Awake() {
    if (!fireWorks.empty() && fireWorks.size() != kFireWorks)
        Log::Warning("RENDER: ", gameObject()->path(), ": ", fireWorks.size(), " win fireworks instead of ",
                     kFireWorks);
}

void EffectController::OnDestroy() {}

void EffectController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("fireWorks", fireWorks);
    v.op("FireWorkEndGame", this, &EffectController::FireWorkEndGame);
    v.op("StartFireWork", this, &EffectController::StartFireWork);
    v.op("HideFireWork", this, &EffectController::HideFireWork);
}

void EffectController::StartFireWork() {
    if (SoundManager::Instance) SoundManager::Instance->FireWork();
    for (size_t i = 0; i < fireWorks.size() && i < kFireWorks; ++i) {
        GameObject* go = fireWorks[i].get();
        if (!go) continue;
        go->SetActive(true);
        for (ParticleSystem* ps : go->GetComponentsInChildren<ParticleSystem>()) {
            // From the start, also when the last opening's fireworks are still in the air.
            ps->Stop(false, true);
            ps->Play(false);
        }
    }
}

void EffectController::HideFireWork() {
    for (size_t i = 0; i < fireWorks.size() && i < kFireWorks; ++i) {
        GameObject* go = fireWorks[i].get();
        if (!go) continue;
        for (ParticleSystem* ps : go->GetComponentsInChildren<ParticleSystem>(true)) ps->Stop(false, true);
        go->SetActive(false);
    }
}

bool EffectController::fireWorkShown() const {
    for (const auto& go : fireWorks)
        if (go && go->activeSelf()) return true;
    return false;
}

ZR_REGISTER_COMPONENT(EffectController);

}  // namespace zr
