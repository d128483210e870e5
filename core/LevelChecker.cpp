#include "core/LevelChecker.h"

#include <filesystem>

#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "flow/Controller.h"

namespace zr {
namespace {
struct NullListener : IOnLevelFinished {
    void OnFinished(LevelMap*, int, bool) override {}
};
}  // namespace

LevelCheck LevelChecker::Check(GameMode mode, int level) {
    LevelCheck out;
    out.level = level;
    std::string name = LevelAssetName(mode, level);
    out.present = Files::IsFile(LevelGenerator::AssetPath(name));
    if (!out.present) return out;
    auto fail = [&](std::string e) { out.errors.push_back(std::move(e)); };

    LevelGenerator* gen = LevelGenerator::Instance;
    if (!gen) {
        fail("no level generator in the scene");
        return out;
    }
    // Collect the loader's own error lines too.
    LogCapture log;
    static NullListener listener;
    std::string error;
    auto probe = LevelGenerator::LoadLevelAsset(name, &error);
    if (!probe) {
        fail(error);
        return out;
    }
    GameObject* tmpl = probe->child(0);
    if (!tmpl->child(0) || tmpl->child(0)->name() != "Dynamic")
        fail("\"Dynamic\" must be the template's first child");
    // The head meets only the rescue target: a level object on one of the rope's own layers would
    // be taken for it (or bend the rope where no obstacle stands).
    for (const char* layerName : {"RopeHead", "RopeTarget", "RopeSegment"}) {
        int layer = Layers::NameToLayer(layerName);
        if (layer < 0) continue;
        std::vector<const GameObject*> stack{probe.get()};
        while (!stack.empty()) {
            const GameObject* g = stack.back();
            stack.pop_back();
            if (g->layer() == layer && g->GetComponent<Collider2D>())
                fail("\"" + g->path() + "\" sits on the rope's own layer " + layerName);
            for (const auto& ch : g->children()) stack.push_back(ch.get());
        }
    }
    probe.reset();
    if (!out.errors.empty()) return out;

    if (!gen->SetUp(&listener, LevelData::Make(level, mode)) || !gen->selectedLevelMap) {
        fail("set-up failed");
        return out;
    }
    LevelMap* map = gen->selectedLevelMap;
    int holder = HumanController::instance && HumanController::instance->firedHouse
                     ? HumanController::instance->firedHouse->childCount()
                     : 0;
    if (map->totalManOrigin > holder)
        fail("start group of " + std::to_string(map->totalManOrigin) +
             " is larger than the stage's holder (" + std::to_string(holder) + ")");
    if (map->totalManRequire > map->totalManInHouse)
        fail("totalManRequire " + std::to_string(map->totalManRequire) + " exceeds the " +
             std::to_string(map->totalManInHouse) + " people of the level");
    if (map->totalManMax < map->totalManRequire)
        fail("totalManMax " + std::to_string(map->totalManMax) + " is below totalManRequire " +
             std::to_string(map->totalManRequire));
    if (map->totalManRequire < 1) fail("totalManRequire must be at least 1");
    // Let the settling pause run out so the next level starts clean.
    FrameLoop::RunFrames(15);
    return out;
}

std::vector<LevelCheck> LevelChecker::CheckFamily(GameMode mode) {
    std::vector<LevelCheck> out;
    for (int level = 1; level <= Controller::GetTotalLevel(mode); ++level) out.push_back(Check(mode, level));
    return out;
}

}  // namespace zr
