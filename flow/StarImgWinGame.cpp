/*
 * Chains the win panel's stars through animation events. Each star's Active compares its own place
 * with the number earned and either switches on the next star or hands over to the coin display.
 */
#include "flow/StarImgWinGame.h"

#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/GameController.h"
#include "flow/WinGamePanel.h"
#include "objects/ParticleController.h"
#include "services/SoundManager.h"

namespace zr {

void StarImgWinGame::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("idStar", idStar);
    v.field("next", next);
    v.field("anim", anim);
    v.field("fadedStar", fadedStar);
    // Called by the star's appearance animation.
    v.op("Active", this, &StarImgWinGame::Active);
    v.op("Sound", this, &StarImgWinGame::Sound);
    v.op("HideFadedStar", this, &StarImgWinGame::HideFadedStar);
}

void StarImgWinGame::Awake() {
    if (!anim) anim = GetComponent<Animator>();
}

// With 2 stars earned, star 1 finds 1 < 2 and shows star 2; star 2 finds 2 < 2 false and starts
// the coins.
void StarImgWinGame::Active() {
    if (anim) anim->SetBool("Activated", true);
    if (ParticleController::instance) ParticleController::instance->ActiveStarParticle(transform());
    // The panel this star sits in comes first, with the shared instance as a fallback. With
    // neither, earned is 0 and the chain ends without coins.
    WinGamePanel* panel = GetComponentInParent<WinGamePanel>();
    if (!panel) panel = WinGamePanel::instance;
    const int earned = panel ? panel->stars() : 0;
    if (idStar < earned) {
        if (next) next->gameObject()->SetActive(true);
        return;
    }
    if (panel) panel->DisplayCoin(panel->earnedCoin);
}

void StarImgWinGame::Sound() {
    if (SoundManager::Instance) SoundManager::Instance->StarAppear();
}

void StarImgWinGame::HideFadedStar() {
    if (fadedStar) fadedStar->SetActive(false);
}

ZR_REGISTER_COMPONENT(StarImgWinGame);

}  // namespace zr
