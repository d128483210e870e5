/*
 * Takes developer screenshots and, in automatic mode, walks through the levels by itself. Update
 * works as a small timed sequence: a new level number restarts the clock, a picture is taken when
 * its time comes and sets nextAt_, and at nextAt_ the following level goes to the application
 * controller. lastLevel_ and shotLevel_ keep a step from repeating within one level.
 */
#include "flow/GameHandler.h"

#include "core/HumanController.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "services/DevSwitch.h"
#include "services/LevelCatalogue.h"

namespace zr {

namespace {
constexpr int kAutoLevels = 192;
}

void GameHandler::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("width", width);
    v.field("height", height);
    v.field("timeDelay", timeDelay);
    v.field("timeScreenshot", timeScreenshot);
}

bool GameHandler::TakeScreenshot() {
    GameController* game = GameController::instance;
    std::string name = "shot";
    if (game && game->selectedLevelData)
        name += std::string("-") + GameModeName(game->selectedLevelData->mode) + "-" +
                LevelCatalogue::convertLv(game->selectedLevelData->level);
    // The counter rises before the write, so a failed picture uses up its number and the next one
    // gets a higher one.
    name += "-" + std::to_string(++shots_) + ".png";
    std::string path = Paths::Data(name);
    if (!RenderSystem::CaptureToFile(path, width, height)) {
        Log::Warning("RENDER: the developer screenshot could not be written to ", path);
        return false;
    }
    Log::Info("RENDER: developer screenshot ", path);
    return true;
}

void GameHandler::Update() {
    // A player's keyboard does nothing here.
    if (!DevSwitch::IsOn()) return;
    if (Input::GetKeyDown(KeyCode::F1)) TakeScreenshot();
    if (Input::GetKeyDown(KeyCode::F2)) isAuto = false;
    if (Input::GetKeyDown(KeyCode::F3)) {
        isAuto = true;
        count = 0;
    }
    if (Input::GetKeyDown(KeyCode::F4) && HumanController::instance) HumanController::instance->OnTele();
    if (!isAuto) return;

    GameController* game = GameController::instance;
    if (!game || !game->selectedLevelData || !game->isInGame) return;
    int level = game->selectedLevelData->level;
    double now = Time::time();
    if (level != lastLevel_) {
        lastLevel_ = level;
        levelStart_ = now;
        // Drops a move that was still pending from the previous level.
        nextAt_ = -1;
    }
    // With the default delays, a level first seen at 10 s is pictured at 12 s and left at 13 s. A
    // failed picture does not hold up the walk.
    if (shotLevel_ != level && now - levelStart_ >= timeScreenshot) {
        TakeScreenshot();
        shotLevel_ = level;
        nextAt_ = now + timeDelay;
    }
    if (nextAt_ >= 0 && now >= nextAt_) {
        // Cleared before the move, so the next level is requested once and not again on each frame
        // until it appears.
        nextAt_ = -1;
        if (game->selectedLevelData->next) {
            Controller::Instance->PrepareGame(game->selectedLevelData->next);
            if (++count >= kAutoLevels) isAuto = false;
        } else {
            isAuto = false;
        }
    }
}

ZR_REGISTER_COMPONENT(GameHandler);

}  // namespace zr
