// Fuzz target for a level in play: the bytes are the first normal level's asset; the real game
// scene starts it as a level button would and runs three seconds of frames, physics included.
// The loader's own target stops before set-up, where authored numbers reach the physics world.

#include "core/LevelGenerator.h"
#include "engine/scene/FrameLoop.h"
#include "flow/Controller.h"
#include "flow/GameScenes.h"
#include "fuzz/FuzzSupport.h"
#include "services/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    fuzz::MemoryPrefs();
    static const std::string levels = fuzz::Scratch() + "/levels";
    static Controller* app = [] {
        // Clips are synthesised when first played, not all at load: the synthesiser is not the
        // reader under test, and its start-up would pass for a hang.
        LevelGenerator::SetLevelsDir(levels);
        if (!GameScenes::LoadGame() || !Controller::Instance) std::abort();
        for (int i = 0; i < 120 && !Controller::Instance->startedUp; ++i) FrameLoop::RunFrame(1.0 / 60.0);
        return Controller::Instance;
    }();
    fuzz::WriteFile(levels + "/" + LevelAssetName(GameMode::Normal, 1) + ".json", fuzz::Text(data, size));
    // The loader keeps the level it built: forget it, so these bytes are read.
    if (LevelGenerator::Instance) LevelGenerator::Instance->currentLevel = 0;
    if (app->StartLevel(GameMode::Normal, 1, screen::menuchap)) FrameLoop::RunFrames(180);
    return 0;
}
