// `zipline --headless --script FILE [--shots DIR]`: plays a script (SCRIPTS.md) and exits 0 only
// when every expectation held and no action failed.

#include <cstdio>

#include "app/AppCommand.h"
#include "engine/base/Log.h"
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
    if (!GameScenes::LoadGame()) {
        std::printf("FAILED: the game scene does not load\n");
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
