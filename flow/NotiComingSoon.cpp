/*
 * Drives the notice for a family that has run out of levels. SetUp stores the mode, picks the
 * button text from it and opens the notice; OnClickMain later branches on that same stored mode,
 * so the words on the button and its action agree. The two ways home meet in ClosePanel, which
 * hides the notice before asking the application controller for the home screen.
 */
#include "flow/NotiComingSoon.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "menus/HomeController.h"
#include "services/Analytics.h"
#include "services/LanguageComponent.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(NotiComingSoon);

void NotiComingSoon::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("okText", okText);
    v.op("OnClickMain", this, &NotiComingSoon::OnClickMain);
    v.op("OnClickOK", this, &NotiComingSoon::OnClickOK);
    v.op("OnClickOkButton", this, &NotiComingSoon::OnClickOkButton);
    v.op("OnClickHome", this, &NotiComingSoon::OnClickHome);
}

void NotiComingSoon::SetUp(GameMode m) {
    mode = m;
    // A challenge names the next normal level: a stored current level of 40 gives "LEVEL 41".
    if (m == GameMode::Normal)
        LanguageComponent::Show(okText.get(), {"coming_soon_waiting", "I'm waiting for\nmore levels!"});
    else
        LanguageComponent::Show(
            okText.get(), {"coming_soon_play_normal",
                           "Play normal mode\nLEVEL {0}",
                           {std::to_string(PrefInfo1::Instance()->GetCurrentLevel(GameMode::Normal) + 1)}});
    Active();
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
}

void NotiComingSoon::OnClickMain() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (mode == GameMode::Normal) {
        Analytics::LogEvent("Click_Waiting_EndGame");
        Deactive();
        return;
    }
    // The notice is switched off directly here, before the home controller starts play, so it does
    // not lie over the level.
    gameObject()->SetActive(false);
    Analytics::LogEvent("Click_PlayNormalMode");
    if (HomeController* home = HomeController::instance) home->OnClickPlayNowBtn();
}

// Goes on to the next level instead of home; without a controller the notice just disappears.
void NotiComingSoon::OnClickOK() {
    gameObject()->SetActive(false);
    if (Controller::Instance) Controller::Instance->NextLevel(false);
}

void NotiComingSoon::OnClickOkButton() {
    Deactive();
}

void NotiComingSoon::ClosePanel() {
    gameObject()->SetActive(false);
    if (Controller::Instance) Controller::Instance->OnClickButtonHome();
}

void NotiComingSoon::OnClickHome() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    ClosePanel();
}

}  // namespace zr
