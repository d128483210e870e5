#include "flow/GameUI.h"

#include <cctype>

#include "core/GameplayController.h"
#include "core/LevelMap.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameController.h"

namespace zr {

void GameUI::Awake() {
    if (!instance) instance = this;
}

void GameUI::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameUI::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("titleText", titleText);
    v.field("subText", subText);
    v.field("eraseBoosterButtonObj", eraseBoosterButtonObj);
    v.op("OnClickPause", this, &GameUI::OnClickPause);
}

void GameUI::OnClickPause() {
    if (Controller::Instance) Controller::Instance->OnClickPauseButton();
}

void GameUI::SetUp(const LevelDataRef& data) {
    previousData = levelData ? levelData : previousData;
    levelData = data;
    gameObject()->SetActive(true);
    if (!data) return;
    std::string family =
        data->mode == GameMode::Normal ? "LEVEL " : std::string(GameModeName(data->mode)) + " ";
    for (char& c : family) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (titleText) titleText->text = family + std::to_string(data->level);
    LevelMap* map = GameController::instance ? GameController::instance->levelMap : nullptr;
    if (subText) subText->text = map ? map->levelSub : "";
}

void GameUI::Clean() {
    if (GameController::instance) GameController::instance->canDrag = true;
}

void GameUI::UpdateTarget(int current, int total) {
    targetCurrent = current;
    targetTotal = total;
}

void GameUI::CheckErase() {
    ++eraseChecks;
    GameplayController* gc = GameplayController::instance;
    if (eraseBoosterButtonObj)
        eraseBoosterButtonObj->SetActive(gc && !gc->listRemovableObjectInLevel.empty());
}

ZR_REGISTER_COMPONENT(GameUI);

}  // namespace zr
