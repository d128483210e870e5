#include "core/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/GameplayController.h"
#include "core/HardChallengeLevelMap.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/LimitLevelMap.h"
#include "core/TimeLevelMap.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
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
// A rounds level is seen through one view per round (the camera rig moves down): an object is
// clear when it is clear in one of them.
void CheckClearZones(const LevelMap& map, std::vector<std::string>& warnings) {
    if (!map.content) return;
    std::vector<float> views{0.0f};
    if (const auto* rounds = dynamic_cast<const HardChallengeLevelMap*>(&map))
        for (int r = 1; r < rounds->Rounds(); ++r) views.push_back(rounds->CameraHeight(r));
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
        float low = ground ? r->max().y : r->min().y;
        // The view that frames it: the first it clears, or else the nearest.
        float mid = (r->min().y + r->max().y) / 2;
        float cam = views.front();
        for (float c : views)
            if (std::fabs(mid - c) < std::fabs(mid - cam)) cam = c;
        for (float c : views)
            if (r->max().y - c <= LevelChecker::kHudTop && low - c >= LevelChecker::kHudBottom) {
                cam = c;
                break;
            }
        low -= cam;
        if (r->max().y - cam > LevelChecker::kHudTop && !fromTop)
            warnings.push_back(what + " reaches y " + Num(r->max().y) + ", under the top bar (above " +
                               Num(LevelChecker::kHudTop + cam) + ")");
        if (low < LevelChecker::kHudBottom)
            warnings.push_back(what + (ground ? " has its top face at y " : " reaches down to y ") +
                               Num(low + cam) + ", under the bottom buttons (below " +
                               Num(LevelChecker::kHudBottom + cam) + ")");
        for (const Rect& b : board)
            if (!ground && Overlap(*r, b)) {
                warnings.push_back(what + " stands behind the target board");
                break;
            }
    }
}

// What each family's own map needs: the right map class and its fields.
template <class Fail>
void CheckFamilyFields(GameMode mode, LevelMap& map, Fail&& fail) {
    auto* limit = dynamic_cast<LimitLevelMap*>(&map);
    auto* timed = dynamic_cast<TimeLevelMap*>(&map);
    auto* rounds = dynamic_cast<HardChallengeLevelMap*>(&map);
    const char* wanted = mode == GameMode::Limit       ? "LimitLevelMap"
                         : mode == GameMode::Time      ? "TimeLevelMap"
                         : mode == GameMode::Challenge ? "HardChallengeLevelMap"
                                                       : "LevelMap";
    bool right = mode == GameMode::Limit       ? limit != nullptr
                 : mode == GameMode::Time      ? timed != nullptr
                 : mode == GameMode::Challenge ? rounds != nullptr
                                               : !limit && !timed && !rounds;
    if (!right) {
        fail(std::string("the root's map must be a ") + wanted + " in this family");
        return;
    }
    if (timed && timed->targetTime <= 0)
        fail("targetTime must be above 0, not " + std::to_string(timed->targetTime));
    if (limit) {
        if (!(limit->maxLength > 0)) {
            fail("maxLength must be above 0, not " + Num(limit->maxLength));
        } else if (map.startPos && map.endPos) {
            // Not even a straight rope from the hero's hand to the target fits in the limit.
            Vector2 hand = map.startPos->transform()->position().xy() +
                           Vector2{map.isStartRight ? 0.96f : -0.96f, 0.24f};
            Vector2 target = map.endPos->transform()->position().xy() + Vector2{0, 0.6f};
            float straight = (target - hand).magnitude();
            if (straight > limit->maxLength)
                fail("maxLength " + Num(limit->maxLength) + " cannot reach the target (" + Num(straight) +
                     " in a straight line)");
        }
    }
    if (!rounds) return;
    int n = rounds->Rounds();
    if (n < 1) {
        fail("targetManCounts is empty: a rounds level needs at least one round");
        return;
    }
    if (rounds->GetTotalRound() > LevelChecker::kHudRoundMarks)
        fail(std::to_string(n) + " rounds need " + std::to_string(rounds->GetTotalRound()) +
             " round marks; the HUD has " + std::to_string(LevelChecker::kHudRoundMarks));
    int people = map.totalManInHouse + static_cast<int>(rounds->men.size());
    for (int i = 0; i < n; ++i) {
        int t = rounds->targetManCounts[static_cast<size_t>(i)];
        if (t < 1 || t > people)
            fail("round " + std::to_string(i + 1) + " asks for " + std::to_string(t) + " of " +
                 std::to_string(people) + " people");
    }
    if (map.totalManRequire != rounds->targetManCounts.back())
        fail("totalManRequire " + std::to_string(map.totalManRequire) + " must be the last round's target " +
             std::to_string(rounds->targetManCounts.back()));
    if (static_cast<int>(rounds->startPoints.size()) != n - 1)
        fail("StartPoints holds " + std::to_string(rounds->startPoints.size()) + " markers for " +
             std::to_string(n) + " rounds (one per round after the first)");
    if (static_cast<int>(rounds->midPoints.size()) != n - 1)
        fail("MidPoints holds " + std::to_string(rounds->midPoints.size()) + " stops for " +
             std::to_string(n) + " rounds (one per round but the last, which ends at the plane)");
    for (size_t i = 0; i < rounds->midPoints.size(); ++i) {
        GameObject* stop = rounds->midPoints[i].get();
        std::string what = "stop " + std::to_string(i + 1);
        if (!stop || stop->childCount() < 6 || !stop->GetComponentInChildren<TextMesh>(true) ||
            !stop->child(1)->GetComponent<Collider2D>() || stop->child(4)->childCount() != 4)
            fail(what + " needs a board, a target as child 1, four houses at child 4 and child 5");
    }
    for (size_t i = 1; i < rounds->startPoints.size(); ++i)
        if (rounds->startPoints[i] && rounds->startPoints[i - 1] &&
            rounds->startPoints[i]->transform()->localPosition().y >=
                rounds->startPoints[i - 1]->transform()->localPosition().y)
            fail("the start markers must go down the scene, round after round");
}

}  // namespace

LevelCheck LevelChecker::Check(GameMode mode, int level) {
    return CheckRecord(LevelData::Make(level, mode), LevelAssetName(mode, level),
                       LevelGenerator::AssetPath(LevelAssetName(mode, level)));
}

LevelCheck LevelChecker::CheckFile(GameMode mode, const std::string& path) {
    LevelDataRef record = LevelData::Make(1, mode);
    record->custom = "check";
    record->file = path;
    return CheckRecord(record, path, path);
}

LevelCheck LevelChecker::CheckRecord(const LevelDataRef& record, const std::string& name,
                                     const std::string& path) {
    const GameMode mode = record->mode;
    LevelCheck out;
    out.level = record->level;
    out.present = Files::IsFile(path);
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
    auto probe = LevelGenerator::LoadLevelFile(path, name, &error);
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
            // The rounds challenge's stops carry rescue targets of their own.
            bool stopTarget = mode == GameMode::Challenge && g->parent() && g->parent()->parent() &&
                              g->parent()->parent()->name() == "MidPoints" && g->name() == "Target";
            if (g->layer() == layer && g->GetComponent<Collider2D>() && !stopTarget)
                fail("\"" + g->path() + "\" sits on the rope's own layer " + layerName);
            for (const auto& ch : g->children()) stack.push_back(ch.get());
        }
    }
    probe.reset();
    if (!out.errors.empty()) return out;

    if (!gen->SetUp(&listener, record) || !gen->selectedLevelMap) {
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
    // The rounds challenge counts its standing people apart from the start group.
    int people = map->totalManInHouse;
    if (auto* rounds = dynamic_cast<HardChallengeLevelMap*>(map))
        people += static_cast<int>(rounds->men.size());
    if (map->totalManRequire > people)
        fail("totalManRequire " + std::to_string(map->totalManRequire) + " exceeds the " +
             std::to_string(people) + " people of the level");
    if (map->totalManMax < map->totalManRequire)
        fail("totalManMax " + std::to_string(map->totalManMax) + " is below totalManRequire " +
             std::to_string(map->totalManRequire));
    if (map->totalManRequire < 1 && !HoldsGlass(*map->gameObject()))
        fail("totalManRequire must be at least 1 (0 only in a level won by breaking its glass)");
    CheckFamilyFields(mode, *map, fail);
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
