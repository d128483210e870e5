#include "core/LevelChecker.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "services/LevelCatalogue.h"

namespace zr {
namespace {
struct NullListener : IOnLevelFinished {
    void OnFinished(LevelMap*, int, bool) override {}
};
}  // namespace

namespace {

// The world rectangle a sprite covers.
// A level that requires nobody is won by breaking a glass: it must hold one.
bool HoldsGlass(const GameObject& go) {
    for (const auto& c : go.components())
        if (std::string_view(c->typeName()) == "GlassController") return true;
    for (int i = 0; i < go.childCount(); ++i)
        if (const Transform* t = go.transform()->GetChild(i); t && HoldsGlass(*t->gameObject())) return true;
    return false;
}

std::optional<Rect> WorldRect(const SpriteRenderer& sr) {
    if (!sr.sprite) return std::nullopt;
    Rect local = sr.localBounds();
    const Transform* t = sr.transform();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vector2 c : {local.min(), local.max(), Vector2{local.x, local.y + local.height},
                      Vector2{local.x + local.width, local.y}}) {
        Vector3 w = t->TransformPoint(Vector3(c));
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Objects a player would find under the HUD. Ground (ledges, walls) counts by its top face, where
// people stand: the earth under it may run behind the buttons.
void CheckClearZones(const LevelMap& map, std::vector<std::string>& warnings) {
    if (!map.content) return;
    std::vector<Rect> board;
    if (GameplayController* stage = GameplayController::instance; stage && stage->boardTransform)
        for (SpriteRenderer* sr : stage->boardTransform->GetComponentsInChildren<SpriteRenderer>(false))
            if (auto r = WorldRect(*sr)) board.push_back(*r);
    for (SpriteRenderer* sr : map.content->GetComponentsInChildren<SpriteRenderer>(false)) {
        auto r = WorldRect(*sr);
        if (!r) continue;
        const GameObject* go = sr->gameObject();
        bool ground = go->CompareTag("Ground");
        // An oil drip's pipe comes down from the top of the view by design.
        bool fromTop = go->parent() && go->parent()->CompareTag("Fall");
        std::string what = "\"" + go->path() + "\"";
        if (r->max().y > LevelChecker::kHudTop && !fromTop)
            warnings.push_back(what + " reaches y " + Num(r->max().y) + ", under the top bar (above " +
                               Num(LevelChecker::kHudTop) + ")");
        float low = ground ? r->max().y : r->min().y;
        if (low < LevelChecker::kHudBottom)
            warnings.push_back(what + (ground ? " has its top face at y " : " reaches down to y ") +
                               Num(low) + ", under the bottom buttons (below " +
                               Num(LevelChecker::kHudBottom) + ")");
        for (const Rect& b : board)
            if (!ground && Overlap(*r, b)) {
                warnings.push_back(what + " stands behind the target board");
                break;
            }
    }
}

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
    if (map->totalManRequire < 1 && !HoldsGlass(*map->gameObject()))
        fail("totalManRequire must be at least 1 (0 only in a level won by breaking its glass)");
    CheckClearZones(*map, out.warnings);
    // Let the settling pause run out so the next level starts clean.
    FrameLoop::RunFrames(15);
    return out;
}

std::vector<LevelCheck> LevelChecker::CheckFamily(GameMode mode) {
    std::vector<LevelCheck> out;
    for (int level = 1; level <= LevelCatalogue::GetTotalLevel(mode); ++level)
        out.push_back(Check(mode, level));
    return out;
}

}  // namespace zr
