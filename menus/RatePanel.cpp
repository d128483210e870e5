/*
 * Runs the rating prompt from showing to the next level. A star press sets numberRate and enables
 * OK; OnClickRate stores the rating and swaps the prompt for the thank-you note, while ClosePanel
 * hides the object at once. Both finish in PlayOn, and after a rating ThankThenHide hides the
 * object once the note has had its time.
 */
#include "menus/RatePanel.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameUI.h"
#include "services/MasterControl.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"
#include "services/StoreLinks.h"

namespace zr {

ZR_REGISTER_COMPONENT(RatePanel);

void RatePanel::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("listStar", listStar);
    v.field("enableSprite", enableSprite);
    v.field("disableSprite", disableSprite);
    v.field("okButton", okButton);
    v.field("card", card);
    v.field("filter", filter);
    v.field("thankPanel", thankPanel);
    v.field("thankSeconds", thankSeconds);
    v.op("OnClickStar", this, &RatePanel::OnClickStar);
    v.op("OnClickRate", this, &RatePanel::OnClickRate);
    v.op("OnClickLater", this, &RatePanel::OnClickLater);
}

// Active does not call this, so it has to run before showing, or the previous rating and its lit
// stars remain.
void RatePanel::resetState() {
    numberRate = 0;
    for (auto& star : listStar)
        if (star) star->sprite = disableSprite;
    if (okButton) okButton->interactable = false;
}

void RatePanel::Active() {
    // A ThankThenHide still waiting from an earlier rating would hide the prompt soon after it
    // opens.
    StopAllCoroutines();
    SetShown(card, true);
    SetShown(filter, true);
    SetShown(thankPanel, false);
    PanelInterface::Active();
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
}

void RatePanel::OnClickStar(int id) {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    numberRate = std::clamp(id, 0, 5);
    // Indexes start at 0 and ids at 1, so id 3 lights indexes 0, 1 and 2.
    for (size_t i = 0; i < listStar.size(); ++i)
        if (listStar[i])
            listStar[i]->sprite = static_cast<int>(i) < numberRate ? enableSprite : disableSprite;
    if (okButton) okButton->interactable = true;
}

void RatePanel::OnClickRate() {
    if (numberRate == 5 && MasterControl::Instance) MasterControl::Instance->OpenURL(StoreLinks::StorePage());
    PrefKeys::Rate.Set(numberRate);
    // The prompt goes; its note stays a moment over the next level.
    SetShown(card, false);
    SetShown(filter, false);
    SetShown(thankPanel, true);
    // The object stays active for the note, so the prompt leaves the screen stack here and not
    // when the object hides.
    ScreenStack::Close(this);
    StartCoroutine(ThankThenHide());
    PlayOn();
}

Coroutine RatePanel::ThankThenHide() {
    co_await WaitForSecondsRealtime{thankSeconds};
    gameObject()->SetActive(false);
}

void RatePanel::ClosePanel() {
    gameObject()->SetActive(false);
    PlayOn();
}

void RatePanel::PlayOn() {
    GameController* game = GameController::instance;
    // Without a game or a selected level there is nothing to go on from, so the panel just closes.
    if (!game || !game->selectedLevelData) return;
    if (GameUI::instance) GameUI::instance->Active();
    game->PrePareNextLevel(game->selectedLevelData->next);
}

}  // namespace zr
