/*
 * Plays one script in a temporary player store and gathers what came of it. Run calls Begin, which
 * drops the last play's folder, points the data directory at a new one and resets the scenes; then
 * the script is checked, started and run. The folder's path is shared by all calls, so plays go
 * one after another, and Finish has to follow the last one or its folder stays on disk.
 */
#include "tools/FreshPlay.h"

#include <filesystem>

#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/base/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameScenes.h"
#include "services/DevSwitch.h"

namespace zr {
namespace {

std::string playDir;

void RemovePlayDir() {
    // With an error code, a failed removal is ignored rather than thrown.
    std::error_code ec;
    if (!playDir.empty()) std::filesystem::remove_all(playDir, ec);
    playDir.clear();
}

}  // namespace

void FreshPlay::Begin(uint64_t seed) {
    PlayerPrefs::Close();
    // Each play's store lives in a folder of its own, removed when the next one starts.
    RemovePlayDir();
    playDir = Paths::MakeTempDir("zipline-play");
    Paths::SetDataDir(playDir);
    GameScenes::ResetForNextRun(seed);
}

PlayOutcome FreshPlay::Run(const nlohmann::json& script, const std::string& name, uint64_t seed,
                           bool timeFrames) {
    PlayOutcome out;
    Begin(seed);
    std::string error;
    // The steps stop at the first failure, whose reason becomes the outcome's error.
    if (!ScriptRunner::Check(script, error) || !ScriptRunner::ApplyPreamble(script, error) ||
        !GameScenes::StartForScript(script, false, error, Screen::kDefaultWidth, Screen::kDefaultHeight)) {
        out.error = error;
        return out;
    }
    ScriptRunner runner(name);
    runner.setPrint(false);
    runner.timeFrames = timeFrames;
    out.ok = runner.Run(script);
    GameController* game = GameController::instance;
    out.result = game ? game->lastResult() : 0;
    if (LevelMap* map = LevelGenerator::CurrentMap()) {
        LevelResult r = map->Result(0);
        out.saved = r.saved;
        out.dead = r.dead;
    }
    // Sixty frames make a second: 150 frames give 2.5 s, however long they really took.
    out.simulated = static_cast<double>(runner.frames) / 60.0;
    out.lines = runner.lines();
    out.frameMs = std::move(runner.frameMs);
    return out;
}

void FreshPlay::Finish() {
    PlayerPrefs::Close();
    RemovePlayDir();
}

}  // namespace zr
