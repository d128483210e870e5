// Fuzz target for the level loader: any bytes given as a level file must either build a level
// tree or fail with a logged error; never crash, hang or leak.
//   scripts/fuzz [SECONDS]      (builds with clang's libFuzzer and runs on fuzz/corpus)

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/LevelMap.h"
#include "engine/base/Log.h"
#include "engine/scene/Prefab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        zr::Log::SetQuiet(true);
        zr::Log::SetLevel(zr::LogLevel::None);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto root = zr::PrefabLoader::FromText(text, "fuzz.json", &errors);
    if (root) {
        if (auto* map = root->GetComponent<zr::LevelMap>()) (void)map->GetLeftToSave();
    }
    return 0;
}
