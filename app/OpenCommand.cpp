// `zipline --open FILE`: a level file (.zipline) from another player. It is checked as strictly as
// any outside input and as `--check-levels` checks the shipped levels, stored in "My levels" and
// played: in the window the game starts on it; with --headless its own solution plays it (and
// `--shots DIR` keeps a picture of its end). Exit 0 when it was stored (and, headless, won by its
// solution); 2 when it was refused.

#include <cstdio>

#include "app/AppCommand.h"
#include "app/PlayLoop.h"
#include "editor/MyLevels.h"
#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameScenes.h"

namespace zr {
namespace {

int Refuse(const std::string& path, const std::string& why) {
    Log::Warning("EDITOR: ", path, " refused: ", why);
    std::printf("open: %s is refused: %s\n", path.c_str(), why.c_str());
    return 2;
}

// A fresh world for what comes after the check, which set the level up on a stage of its own.
void FreshWorld() {
    FrameLoop::ResetWorld();
    SceneManager::Reset();
    Input::Reset();
}

int OpenLevel(const Options& opt) {
    const std::string path = opt.get("--open", "");
    LevelFile file;
    std::string why;
    if (!MyLevels::ReadFile(path, file, why)) return Refuse(path, why);
    if (!GameScenes::LoadGame()) return Refuse(path, "the game scene does not load");
    std::string id;
    Log::SetQuiet(true);
    bool stored = MyLevels::Import(file, id, why);
    Log::SetQuiet(false);
    if (!stored) return Refuse(path, why);
    FreshWorld();
    LevelDataRef record = MyLevels::Record(id);
    if (!record) return Refuse(path, "it was stored but cannot be played (see the log)");
    std::printf("open: \"%s\" by %s is my level %d (%s)\n", file.title.c_str(),
                file.author.empty() ? "someone" : file.author.c_str(), record->level, id.c_str());
    if (!opt.has("--headless")) {
        Controller::startOnHome = record;
        return PlayLoop::Run(opt);
    }
    nlohmann::json script = file.SolutionScript(id);
    if (opt.has("--shots")) script["actions"].push_back({{"shot", "opened"}});
    std::string error;
    if (!GameScenes::StartForScript(script, false, error, Screen::kDefaultWidth, Screen::kDefaultHeight))
        return Refuse(path, error);
    ScriptRunner runner(path);
    runner.setPrint(false);
    runner.shotsDir = opt.get("--shots", ".");
    bool ok = runner.Run(script);
    GameController* game = GameController::instance;
    int result = game ? game->lastResult() : 0;
    std::printf("open: its solution %s\n", result > 0   ? ("won " + std::to_string(result) + " stars").c_str()
                                           : result < 0 ? "lost"
                                                        : "did not finish");
    if (!ok)
        for (const std::string& l : runner.lines())
            if (l.rfind("FAILED", 0) == 0) std::printf("  %s\n", l.c_str());
    // A solution that holds every expectation but never wins the level has not shown it can be won.
    return ok && result > 0 ? 0 : 1;
}

const bool registered = AppCommands::Add(
    {"--open", "FILE: import a level file (.zipline) into My levels and play it", OpenLevel, true});

}  // namespace
}  // namespace zr
