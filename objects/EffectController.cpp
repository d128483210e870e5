/*
 * Starts and stops the scene's shared effects on request, and answers each reported death with a
 * ball burst. The win fireworks are driven here, object by object, while the chapter fireworks are
 * passed on to EffectManager. The splash, burst and blast each reuse one set of objects, so a new
 * request moves the one already playing. References are checked before use, and an unset one
 * leaves out just its own part.
 */
#include "objects/EffectController.h"

#include "core/LevelEvents.h"

#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "objects/EffectAbstract.h"
#include "objects/EffectManager.h"
#include "services/Accessibility.h"
#include "services/SoundManager.h"

namespace zr {

void EffectController::Awake() {
    // An empty list is accepted without a warning. Any other count still runs: with 4 entries the
    // loops below end at 4, with 8 the last two are neither started nor hidden by them.
    if (!fireWorks.empty() && fireWorks.size() != kFireWorks)
        Log::Warning("RENDER: ", gameObject()->path(), ": ", fireWorks.size(), " win fireworks instead of ",
                     kFireWorks);
    if (miniBall && miniBallMaterial) miniBall->setSharedMaterial(miniBallMaterial);
    // A death is seen: a small burst where the person was hit.
    if (isTheInstance())
        deathSub_ = Subscription(LevelEvents::personDied, [this](Vector3 at) { BallMini(at); });
}

void EffectController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("fireWorks", fireWorks);
    v.field("waterSplash", waterSplash);
    v.field("TNTEffect", TNTEffect);
    v.field("explosion", explosion);
    v.field("miniBall", miniBall);
    v.field("miniBallMaterial", miniBallMaterial);
    v.op("FireWorkEndGame", this, &EffectController::FireWorkEndGame);
    v.op("ClearFireWorkEndChapter", this, &EffectController::ClearFireWorkEndChapter);
    v.op("StartFireWork", this, &EffectController::StartFireWork);
    v.op("HideFireWork", this, &EffectController::HideFireWork);
}

void EffectController::FireWorkEndGame() {
    if (EffectManager* m = EffectManager::Find()) m->FireWork();
}

void EffectController::ClearFireWorkEndChapter() {
    if (EffectManager* m = EffectManager::Find()) m->StopFirework();
}

void EffectController::StartFireWork() {
    if (SoundManager::Instance) SoundManager::Instance->FireWork();
    // Reduced motion: the win is heard, and the panel says it; no bursts fill the screen.
    if (Accessibility::ReducedMotion()) return;
    // Bounded by both the list and kFireWorks, so a short list is not overrun.
    for (size_t i = 0; i < fireWorks.size() && i < kFireWorks; ++i) {
        GameObject* go = fireWorks[i].get();
        if (!go) continue;
        go->SetActive(true);
        // The search already yields the children's systems, so Stop and Play get false for their
        // own children and each system restarts by itself.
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
        // Particles are cleared before the object goes off, so none are left over for the next
        // showing.
        for (ParticleSystem* ps : go->GetComponentsInChildren<ParticleSystem>(true)) ps->Stop(false, true);
        go->SetActive(false);
    }
}

bool EffectController::fireWorkShown() const {
    for (const auto& go : fireWorks)
        if (go && go->activeSelf()) return true;
    return false;
}

// The burst is moved and its old particles dropped before it plays, so nothing from the previous
// spot shows along with the new one.
void EffectController::BallMini(Vector3 pos) {
    if (!miniBall) return;
    miniBall->gameObject()->SetActive(true);
    miniBall->transform()->setPosition(pos);
    miniBall->Clear();
    miniBall->Play();
}

void EffectController::ExplosionEffect(const Transform* t) {
    if (t) ExplosionEffect(t->position());
}

// Each effect places and starts itself through its own override of Active(pos), and either may be
// absent.
void EffectController::ExplosionEffect(Vector3 pos) {
    if (TNTEffect) TNTEffect->Active(pos);
    if (explosion) explosion->Active(pos);
}

void EffectController::WaterSplash(const Transform* t, Vector3 pos) {
    if (!waterSplash || !t) return;
    Vector3 at = waterSplash->transform()->position();
    // x comes from t, y from pos and z from the splash itself: t at x 2, pos.y 1 and a splash at
    // depth -3 give (2, 1, -3).
    waterSplash->gameObject()->SetActive(true);
    // The splash keeps its own depth: it draws over the water's surface.
    waterSplash->transform()->setPosition({t->position().x, pos.y, at.z});
    waterSplash->Play();
}

ZR_REGISTER_COMPONENT(EffectController);

}  // namespace zr
