// `zipline --headless --script FILE [--shots DIR]`: plays a script (SCRIPTS.md) and exits 0 only
// when every expectation held and no action failed.

#include <cstdio>

#include "app/AppCommand.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Input.h"
#include "flow/GameScenes.h"
#include "flow/ScriptRunner.h"

namespace zr {
namespace {

int RunScript(const Options& opt) {
    std::string path = opt.get("--script", "");
    nlohmann::json script;
    std::string error;
    if (!ScriptRunner::Load(path, script, error) || !ScriptRunner::ApplyPreamble(script, error)) {
        std::printf("FAILED: %s\n", error.c_str());
        return 2;
    }
    // The screen a person would see, drawn only when a picture is asked for.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight, 1.0f);
    RenderSystem::Install();
    RenderSystem::SetMode(RenderSystem::Mode::OnDemand);
    Input::Install();
    // "scene" plays a sandbox scene instead of the game (a hazard or prop on its own).
    std::string scene = script.value("scene", std::string());
    if (scene.empty() ? !GameScenes::LoadGame() : !GameScenes::LoadNamed(scene)) {
        std::printf("FAILED: the %s scene does not load\n", scene.empty() ? "game" : scene.c_str());
        return 2;
    }
    ScriptRunner runner(path);
    runner.shotsDir = opt.get("--shots", ".");
    bool ok = runner.Run(script);
    std::printf("%s: %d expectations, %d failed\n", ok ? "passed" : "failed", runner.expectations(),
                runner.failures());
    return ok ? 0 : 1;
}

const bool registered = AppCommands::Add({"--script", "play a script (see SCRIPTS.md) and exit", RunScript});

}  // namespace
}  // namespace zr
