/*
 * Registers the scene files, loads them by index or by name, and sets up or clears a whole run for
 * scripts. Each loader registers first, so callers need no set-up call of their own.
 * StartForScript installs screen, rendering and input before it loads the scene, then steps frames
 * until Controller reports its start-up done.
 */
#include "flow/GameScenes.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Input.h"
#include "flow/Controller.h"
#include "services/DevSwitch.h"

namespace zr {

void GameScenes::RegisterAll() {
    SceneManager::RegisterFile(kLoading, "Loading", "scenes/Loading.json");
    SceneManager::RegisterFile(kGame, "Game", "scenes/Game.json");
}

bool GameScenes::LoadGame() {
    RegisterAll();
    return SceneManager::LoadScene(kGame);
}

bool GameScenes::LoadLoading() {
    RegisterAll();
    return SceneManager::LoadScene(kLoading);
}

bool GameScenes::LoadNamed(const std::string& name) {
    // A name is a plain file name: no folders, so a script cannot reach outside the scenes.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        name.find("..") != std::string::npos) {
        Log::Error("SCENE: not a scene name: \"", name, "\"");
        return false;
    }
    // The name "people_sandbox" gives "scenes/people_sandbox.json", which is checked on disk
    // before anything is registered.
    std::string rel = "scenes/" + name + ".json";
    if (!Files::IsFile(Paths::Asset(rel))) {
        Log::Error("SCENE: no scene file ", Paths::Asset(rel));
        return false;
    }
    RegisterAll();
    // Named scenes share one index, so the file is registered again right before each load.
    SceneManager::RegisterFile(kNamedScene, name, rel);
    return SceneManager::LoadScene(kNamedScene);
}

bool GameScenes::StartForScript(const nlohmann::json& script, bool dev, std::string& error, int width,
                                int height) {
    Screen::SetSize(width, height, 1.0f);
    RenderSystem::Install();
    // The screen a person would see, drawn only when a picture is asked for.
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    Input::Install();
    std::string scene = script.value("scene", std::string());
    // An empty or absent scene name means the game scene; only that case runs the start-up frames
    // below.
    if (scene.empty() ? !LoadGame() : !LoadNamed(scene)) {
        error = "the " + (scene.empty() ? std::string("game") : scene) + " scene does not load";
        return false;
    }
    if (dev) {
        DevSwitch::Set(true);
        DevSwitch::SetDevelopmentBuild(true);
    }
    // A person's first tap comes once the game is up on its home screen.
    if (scene.empty())
        for (int i = 0; i < 600 && Controller::Instance && !Controller::Instance->startedUp; ++i)
            FrameLoop::RunFrame(1.0 / 60.0);
    // Also reached when the 600 steps, 10 simulated seconds, run out or no Controller exists: true
    // means the scene loaded, not that start-up finished.
    return true;
}

void GameScenes::ResetForNextRun(uint64_t seed) {
    FrameLoop::ResetWorld();
    SceneManager::Reset();
    Input::Reset();
    WallClock::UseSystem();
    // Seeding last gives the next run the same starting state for the same seed.
    Random::InitState(seed);
}

}  // namespace zr
