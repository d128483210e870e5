// `zipline --headless --script FILE [--shots DIR] [--frame-shots N] [--dev]`: plays a script
// (SCRIPTS.md) and exits 0 only when every expectation held and no action failed.
//
// `zipline --headless --replay-solutions [--family F] [--level N]`: plays every shipped level's
// solution from a fresh store and prints one line per level and "N passed, N failed".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/AppCommand.h"
#include "app/GameStart.h"
#include "app/PlayLoop.h"
#include "core/LevelGenerator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "flow/GameScenes.h"
#include "services/DevSwitch.h"
#include "services/LevelCatalogue.h"
#include "services/LevelData.h"

namespace zr {

// Shared by --script and the solution replays. The picture size, renderer and input are in place
// before the scene loads, and the caller must already have applied the script's preamble.
bool StartGameFor(const nlohmann::json& script, bool dev, std::string& error, int width, int height) {
    Screen::SetSize(width, height, 1.0f);
    RenderSystem::Install();
    // The screen a person would see, drawn only when a picture is asked for.
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    Input::Install();
    // A script without a "scene" entry gets an empty name, which selects the game scene and the
    // wait for the home screen further down.
    std::string scene = script.value("scene", std::string());
    if (scene.empty() ? !GameScenes::LoadGame() : !GameScenes::LoadNamed(scene)) {
        error = "the " + (scene.empty() ? std::string("game") : scene) + " scene does not load";
        return false;
    }
    // Set before the frames below, so the start-up they run already sees the switch.
    if (dev) DevSwitch::Set(true);
    // A person's first tap comes once the game is up on its home screen.
    if (scene.empty())
        for (int i = 0; i < 600 && Controller::Instance && !Controller::Instance->startedUp; ++i)
            FrameLoop::RunFrame(1.0 / 60.0);
    // Also reached when the home screen is not up after 600 frames, 10 s of game time: running out
    // of frames is not reported as an error.
    return true;
}

namespace {

// Exit code 2 means the script never started (bad option, unreadable script, scene not loading); 1
// means it ran and failed.
int RunScript(const Options& opt) {
    std::string path = opt.get("--script", "");
    nlohmann::json script;
    std::string error;
    // The pictures' size (--size WxH) and the real-time limit (--script-limit SECONDS).
    int width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;
    if (auto size = opt.get("--size"); size && !PlayLoop::ParseSize(size->c_str(), width, height)) {
        std::printf("FAILED: --size wants WIDTHxHEIGHT, got %s\n", size->c_str());
        return 2;
    }
    double limit = 120;
    if (auto l = opt.get("--script-limit"); l) {
        char* end = nullptr;
        limit = std::strtod(l->c_str(), &end);
        // Trailing text such as "30s" is refused through *end. Writing !(limit > 0) also refuses
        // NaN, which limit <= 0 would let through.
        if (!end || *end || !(limit > 0) || limit > 86400) {
            std::printf("FAILED: --script-limit wants seconds above 0, got %s\n", l->c_str());
            return 2;
        }
    }
    // The steps run left to right and stop at the first failure, so error holds that step's
    // message.
    if (!ScriptRunner::Load(path, script, error) || !ScriptRunner::ApplyPreamble(script, error) ||
        !StartGameFor(script, opt.has("--dev"), error, width, height)) {
        std::printf("FAILED: %s\n", error.c_str());
        return 2;
    }
    ScriptRunner runner(path);
    runner.realLimit = limit;
    runner.shotsDir = opt.get("--shots", ".");
    // The parser accepts nothing below 1 for this option, so 0 can only mean it was not given.
    runner.frameShotEvery = static_cast<int>(opt.getInt("--frame-shots", 0));
    bool ok = runner.Run(script);
    std::printf("%s: %d expectations, %d failed\n", ok ? "passed" : "failed", runner.expectations(),
                runner.failures());
    return ok ? 0 : 1;
}

// What one replay hands back for the totals. A line can span several rows, since failed steps are
// appended to it, and frameMs is pooled with the other replays' times.
struct Replay {
    bool passed = false;
    std::string line;
    double simulated = 0;
    std::vector<double> frameMs;
};

// Folder of the replay in progress, empty when there is none; ReplayOne sets it and
// RemoveReplayDir clears it.
std::string replayDir;
void RemoveReplayDir() {
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // stop the run.
    std::error_code ec;
    if (!replayDir.empty()) std::filesystem::remove_all(replayDir, ec);
    replayDir.clear();
}

// One solution from a fresh store and a fresh world.
Replay ReplayOne(GameMode mode, int level, const std::string& file) {
    // Starts out as not passed, so the early return below needs to fill in only the line.
    Replay out;
    std::string name = std::string(GameModeName(mode)) + " " + std::to_string(level);
    // The previous replay's store is closed before its folder is deleted and the data folder
    // moves.
    PlayerPrefs::Close();
    // Each replay's store lives in a folder of its own, removed when the next one starts.
    RemoveReplayDir();
    replayDir = Paths::MakeTempDir("zipline-replay");
    Paths::SetDataDir(replayDir);
    // All replays share one process, so the world, scenes, input, clock and random state left by
    // the last one are reset here. This comes before ApplyPreamble, so that whatever the preamble
    // sets is not overwritten. The fixed seed keeps a result from depending on which levels ran
    // earlier.
    FrameLoop::ResetWorld();
    SceneManager::Reset();
    Input::Reset();
    WallClock::UseSystem();
    Random::InitState(1);
    nlohmann::json script;
    std::string error;
    if (!ScriptRunner::Load(file, script, error) || !ScriptRunner::ApplyPreamble(script, error) ||
        !StartGameFor(script, false, error)) {
        out.line = name + ": FAILED (" + error + ")";
        return out;
    }
    ScriptRunner runner(file);
    // Nothing is printed while it runs; the failed steps are picked out of runner.lines()
    // afterwards.
    runner.setPrint(false);
    runner.timeFrames = true;
    bool ok = runner.Run(script);
    GameController* game = GameController::instance;
    // Positive is the number of stars, negative a loss, and 0 covers both an unfinished level and
    // no game controller.
    int result = game ? game->lastResult() : 0;
    std::string what = result > 0   ? "won, " + std::to_string(result) + (result == 1 ? " star" : " stars")
                       : result < 0 ? "lost"
                                    : "not finished";
    // The verdict is the script's own; won or lost is only reported in the text.
    out.passed = ok;
    out.line = name + ": " + what;
    if (!ok) {
        out.line += " (FAILED)";
        for (const std::string& l : runner.lines())
            if (l.rfind("FAILED", 0) == 0) out.line += "\n    " + l;
    }
    out.simulated = static_cast<double>(runner.frames) / 60.0;
    out.frameMs = runner.frameMs;
    return out;
}

int ReplaySolutions(const Options& opt) {
    Log::SetQuiet(!opt.has("--verbose"));
    std::string family = opt.get("--family", "");
    // The parsed mode serves just to check the name; the loop below compares the text itself.
    if (GameMode parsed; !family.empty() && !ParseGameMode(family, parsed)) {
        std::printf("FAILED: --family wants Normal, Challenge, Time or Limit, got %s\n", family.c_str());
        Log::SetQuiet(false);
        return 2;
    }
    int only = static_cast<int>(opt.getInt("--level", 0));
    // Remembered because ReplayOne points the data folder at a temporary one; it is put back after
    // the last replay.
    const std::string home = Paths::DataDir();
    int passed = 0, failed = 0;
    double simulated = 0;
    std::vector<double> frames;
    auto wallStart = std::chrono::steady_clock::now();
    for (int m = 0; m < kGameModeCount; ++m) {
        GameMode mode = static_cast<GameMode>(m);
        if (!family.empty() && family != GameModeName(mode)) continue;
        for (int level = 1; level <= LevelCatalogue::GetTotalLevel(mode); ++level) {
            if (only > 0 && level != only) continue;
            std::string asset = LevelGenerator::AssetPath(LevelAssetName(mode, level));
            // A level whose asset is absent is passed over without counting, while one that has no
            // solution beside it counts as failed.
            if (!Files::IsFile(asset)) continue;
            // Drops five characters, the length of ".json", so a/b.json becomes a/b.solution.json.
            std::string file = asset.substr(0, asset.size() - 5) + ".solution.json";
            if (!Files::IsFile(file)) {
                std::printf("%s %d: FAILED (no solution beside the level)\n", GameModeName(mode), level);
                ++failed;
                continue;
            }
            Replay r = ReplayOne(mode, level, file);
            std::printf("%s\n", r.line.c_str());
            (r.passed ? passed : failed)++;
            // A replay that failed to start adds 0 s and no frames, so it does not distort the
            // frame times.
            simulated += r.simulated;
            frames.insert(frames.end(), r.frameMs.begin(), r.frameMs.end());
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!frames.empty()) {
        // Sorted, the middle entry is the median and the last the worst. For an even count the
        // upper middle is taken: with 4 frames, index 2, the third.
        std::sort(frames.begin(), frames.end());
        std::printf(
            "speed: %.0f simulated s in %.2f wall s (%.0fx); frame CPU median %.3f ms, worst %.3f ms\n",
            simulated, wall, wall > 0 ? simulated / wall : 0.0, frames[frames.size() / 2], frames.back());
    }
    PlayerPrefs::Close();
    RemoveReplayDir();
    Paths::SetDataDir(home);
    std::printf("%d passed, %d failed\n", passed, failed);
    Log::SetQuiet(false);
    // A run in which nothing passed also returns 1, so a --level that matches no level does not
    // look like a success.
    return failed == 0 && passed > 0 ? 0 : 1;
}

const bool registered =
    AppCommands::Add({"--script", "FILE: play a script (see SCRIPTS.md) and exit", RunScript, true});
// Takes no value of its own; --family and --level are ordinary options in the parser's fixed
// table.
const bool registeredReplay = AppCommands::Add(
    {"--replay-solutions", "replay every level's solution script and exit", ReplaySolutions});

}  // namespace
}  // namespace zr
