#include "flow/WinGamePanel.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"

namespace zr {

void WinGamePanel::Awake() {
    if (!instance) instance = this;
}
void WinGamePanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void WinGamePanel::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("starFills", starFills);
    v.field("titleText", titleText);
    v.op("OnClickNextLevel", this, &WinGamePanel::OnClickNextLevel);
    v.op("OnClickReplay", this, &WinGamePanel::OnClickReplay);
}

void WinGamePanel::Active() {
    gameObject()->SetActive(true);
    if (Controller::Instance) Controller::Instance->current = screen::win;
    GameController* game = GameController::instance;
    if (!game || !game->selectedLevelData) return;
    int level = game->currentLevel;
    GameMode mode = game->selectedLevelData->mode;
    PrefInfo1* progress = PrefInfo1::Instance();
    int before = progress->GetStar(level, mode);
    int stars = std::clamp(game->star, 1, 3);
    paid = 5 * std::max(0, stars - before);
    progress->SetStarOfLevel(level, stars, mode);
    if (paid > 0) PrefInfo::SetCoin(PrefInfo::GetCoin() + paid);
    if (titleText) titleText->text = "LEVEL " + std::to_string(level);
    for (size_t i = 0; i < starFills.size(); ++i)
        if (starFills[i]) starFills[i]->SetActive(static_cast<int>(i) < stars);
}

void WinGamePanel::Deactive() {
    gameObject()->SetActive(false);
}

void WinGamePanel::OnClickNextLevel() {
    Deactive();
    if (Controller::Instance) Controller::Instance->NextLevel(false);
}

void WinGamePanel::OnClickReplay() {
    Deactive();
    if (Controller::Instance) Controller::Instance->Retry();
}

ZR_REGISTER_COMPONENT(WinGamePanel);

}  // namespace zr
