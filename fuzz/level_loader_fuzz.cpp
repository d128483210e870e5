// Fuzz target for the level loader: any bytes given as a level file must either build a level
// tree or fail with a logged error; never crash, hang or leak.
//   scripts/fuzz [SECONDS] [TARGET]      (builds with clang's libFuzzer and runs on fuzz/corpus)

#include "core/LevelChecker.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/base/JsonText.h"
#include "engine/scene/Prefab.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zr::fuzz::Quiet();
    std::vector<std::string> errors;
    const std::string text = zr::fuzz::Text(data, size);
    // The near-copy check reads the same file as a plain tree.
    if (nlohmann::json tree; zr::JsonText::Parse(text, tree))
        if (auto outline = zr::LevelChecker::Outline(tree))
            (void)zr::LevelChecker::Likeness(*outline, *outline, true);
    auto root = zr::PrefabLoader::FromText(text, "fuzz.json", &errors);
    if (root) {
        (void)zr::LevelGenerator::PlayableProblems(*root);
        if (auto* map = root->GetComponent<zr::LevelMap>()) (void)map->GetLeftToSave();
    }
    return 0;
}
