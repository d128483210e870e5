/*
 * Draws a challenge card from the stored progress, the level catalogue and the home screen's
 * unlock rule, and passes its press to the home screen. SetUp does all the drawing, so it has to
 * be called again for the card to show progress made since.
 */
#include "menus/ModeButton.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/HomeController.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(ModeButton);

void ModeButton::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("mode", mode);
    v.field("progressText", progressText);
    v.field("progressBar", progressBar);
    v.field("completeMark", completeMark);
    v.field("lockMark", lockMark);
    v.field("lockText", lockText);
    v.op("PlayNow", this, &ModeButton::PlayNow);
}

void ModeButton::SetUp() {
    int p = PrefInfo1::Instance()->GetCurrentLevel(mode);
    int t = LevelCatalogue::GetTotalLevel(mode);
    // Progress outside the catalogue is pulled into range, so a stored 35 of 30 levels shows 30/30
    // and a full bar.
    int shown = std::clamp(p, 0, t);
    LanguageComponent::Show(progressText.get(), std::to_string(shown) + "/" + std::to_string(t));
    float fill = t > 0 ? static_cast<float>(shown) / static_cast<float>(t) : 0.0f;
    if (progressBar) progressBar->fillAmount = fill;
    // A family with no levels has an empty bar and is not marked complete, although 0 >= 0 holds.
    if (completeMark) completeMark->SetActive(t > 0 && shown >= t);
    bool open = HomeController::IsChallengeOpen(mode);
    if (lockMark) lockMark->SetActive(!open);
    // A locked card says what opens it, in the bar's place: the count would show through.
    if (progressText) progressText->gameObject()->SetActive(open);
    if (!open)
        LanguageComponent::Show(lockText.get(), {"challenge_needs",
                                                 "FINISH {0} LEVELS",
                                                 {std::to_string(HomeController::UnlockThreshold(mode))}});
}

void ModeButton::PlayNow() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    // PlayChallenge gets the press whether or not the card is locked; no lock is tested here.
    if (HomeController* home = HomeController::instance) home->PlayChallenge(mode);
}

}  // namespace zr
