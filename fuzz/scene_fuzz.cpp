// Fuzz target for scene files: the bytes are a scene's file, loaded by the scene manager as the
// game loads its scenes (with the shipped prefabs and art), then one frame runs.

#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    fuzz::MemoryPrefs();
    static const std::string assets = fuzz::AssetsWith({"prefabs", "art", "materials", "anim"});
    static bool registered = [] {
        // Clips are synthesised when first played, not all at load: the synthesiser is not the
        // reader under test, and its start-up would pass for a hang.
        Paths::SetAssetsDir(assets);
        SceneManager::RegisterFile(90, "fuzz", "scenes/fuzz.json");
        return true;
    }();
    (void)registered;
    fuzz::WriteFile(assets + "/scenes/fuzz.json", fuzz::Text(data, size));
    if (SceneManager::LoadScene(SceneManager::IndexOf("fuzz"))) FrameLoop::RunFrame(1.0 / 60.0);
    FrameLoop::ResetWorld();
    return 0;
}
