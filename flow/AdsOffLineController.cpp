/*
 * Runs a panel that stays locked for a countdown and then lets the player close it for a reward.
 * Active loads timing from time and locks the close button and the back key; FixedUpdate counts
 * down and lifts both locks once timing drops below zero. ClosePanel, which the screen stack's
 * callback calls, then tells NotiBuyChapter and hides the panel. isCountDown ties them together:
 * FixedUpdate works only while it is true, ClosePanel only while it is false.
 */
#include "flow/AdsOffLineController.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/NotiBuyChapter.h"
#include "services/Analytics.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(AdsOffLineController);

void AdsOffLineController::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("time", time);
    v.field("countDownText", countDownText);
    v.field("closeButton", closeButton);
    v.field("xImage", xImage);
    v.op("GetReward", this, &AdsOffLineController::GetReward);
    v.op("OnClickCloseBtn", this, &AdsOffLineController::OnClickCloseBtn);
}

void AdsOffLineController::Active() {
    if (SoundManager::Instance) SoundManager::Instance->Ads();
    if (xImage) xImage->SetActive(false);
    PanelInterface::Active();
    if (closeButton) closeButton->interactable = false;
    Controller* app = Controller::Instance;
    if (app) app->canBack = false;
    // The callback keeps a Ref, not a bare this, so it can check that the panel still exists
    // before it closes it.
    Ref<AdsOffLineController> self = this;
    ScreenStack::Open(this, screen::adsOffLine, [self] {
        if (self && !self->isCountDown) self->ClosePanel();
    });
    success = false;
    timing = time;
    isCountDown = true;
    LanguageComponent::Show(countDownText.get(), std::to_string(static_cast<int>(std::trunc(timing))));
}

void AdsOffLineController::FixedUpdate() {
    if (!isCountDown) return;
    Controller* app = Controller::Instance;
    // Each step takes a fixed 0.02 s, so a time of 5 lasts about 250 steps. The shown number is
    // truncated: 4 right after the first step (4.98), and 0 throughout the last second.
    timing -= 0.02f;
    LanguageComponent::Show(countDownText.get(),
                            std::to_string(static_cast<int>(std::trunc(std::max(0.0f, timing)))));
    // Set again at every step, so a change made elsewhere during the countdown lasts no longer
    // than one step.
    if (app) app->canBack = false;
    if (timing >= 0) return;
    LanguageComponent::Show(countDownText.get(), "");
    if (xImage) xImage->SetActive(true);
    isCountDown = false;
    if (closeButton) closeButton->interactable = true;
    if (app) app->canBack = true;
}

void AdsOffLineController::ClosePanel() {
    if (isCountDown) return;
    if (NotiBuyChapter* notice = NotiBuyChapter::instance) notice->OnReward();
    if (SoundManager::Instance) SoundManager::Instance->BG();
    gameObject()->SetActive(false);
}

// The chapter comes from the notice, so without one nothing is set or logged.
void AdsOffLineController::GetReward() {
    NotiBuyChapter* notice = NotiBuyChapter::instance;
    if (!notice) return;
    PrefInfo1::Instance()->SetChapterState(notice->chap);
    std::string place = Controller::Instance ? Controller::Instance->placePremium : "";
    Analytics::LogEvent("premiumchapter_ads_" + LevelCatalogue::convertLv(notice->chap));
    Analytics::LogEvent("premium_unlock_chap_by_ads_" + place);
}

void AdsOffLineController::OnClickCloseBtn() {
    success = true;
    gameObject()->SetActive(false);
}

}  // namespace zr
