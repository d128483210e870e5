/*
 * Tests level files in two independent ways. Check and CheckFile build a record and pass it to
 * CheckRecord, which loads the file as a probe, then sets the level up on the live stage and
 * measures the result; broken rules become errors, while bad placement under the HUD only gives
 * warnings. That half needs a running scene with a level generator and changes the stage. The
 * other half works on the JSON text alone: Outline reduces a level to its markers and placed
 * prefabs, and NearCopies scores pairs of outlines through Likeness.
 */
#include "core/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <tuple>

#include "core/GameplayController.h"
#include "core/HardChallengeLevelMap.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/LimitLevelMap.h"
#include "core/TimeLevelMap.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/render/Affine2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "services/LevelCatalogue.h"
#include "services/LevelData.h"

namespace zr {
namespace {
// Set-up wants somewhere to send a result; a check has no use for one, so it is dropped here.
struct NullListener : IOnLevelFinished {
    void OnFinished(LevelMap*, int, bool) override {}
};
}  // namespace

namespace {

// The world rectangle a sprite covers.
// A level that requires nobody is won by breaking a glass: it must hold one.
bool HoldsGlass(const GameObject& go) {
    // Matches by the type's name, so renaming the component without changing this string makes
    // every glass level fail the check. Walks depth first and stops at the first hit.
    for (const auto& c : go.components())
        if (std::string_view(c->typeName()) == "GlassController") return true;
    for (int i = 0; i < go.childCount(); ++i)
        if (const Transform* t = go.transform()->GetChild(i); t && HoldsGlass(*t->gameObject())) return true;
    return false;
}

// The result is axis-aligned in the world, so for a turned sprite it is larger than the picture
// itself. Nothing comes back for a renderer without a sprite.
std::optional<Rect> WorldRect(const SpriteRenderer& sr) {
    if (!sr.sprite) return std::nullopt;
    Rect local = sr.localBounds();
    const Transform* t = sr.transform();
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // All four corners are needed: after a rotation or a negative scale any of them can be the
    // outermost. A 2 by 2 square turned 45 degrees gives a box about 2.83 wide and high.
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

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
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
    // Camera heights of the views. The first is 0, the only one for a level without rounds; each
    // later round adds its own.
    std::vector<float> views{0.0f};
    if (const auto* rounds = dynamic_cast<const HardChallengeLevelMap*>(&map))
        for (int r = 1; r < rounds->Rounds(); ++r) views.push_back(rounds->CameraHeight(r));
    // Stays empty when there is no stage or board, and then the board test below finds nothing.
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
        // Starts from the view whose centre is nearest the object's middle: with views at 0 and
        // -10, a middle at -7 picks -10. On a tie the earlier view stays.
        float cam = views.front();
        for (float c : views)
            if (std::fabs(mid - c) < std::fabs(mid - cam)) cam = c;
        // A view that shows the object fully clear of the HUD beats the nearest one, so a warning
        // is given only when no view is clear.
        for (float c : views)
            if (r->max().y - c <= LevelChecker::kHudTop && low - c >= LevelChecker::kHudBottom) {
                cam = c;
                break;
            }
        // From here low is relative to the chosen view, while r stays in world units. The messages
        // add cam back so that authors read scene coordinates.
        low -= cam;
        if (r->max().y - cam > LevelChecker::kHudTop && !fromTop)
            warnings.push_back(what + " reaches y " + Num(r->max().y) + ", under the top bar (above " +
                               Num(LevelChecker::kHudTop + cam) + ")");
        if (low < LevelChecker::kHudBottom)
            warnings.push_back(what + (ground ? " has its top face at y " : " reaches down to y ") +
                               Num(low + cam) + ", under the bottom buttons (below " +
                               Num(LevelChecker::kHudBottom + cam) + ")");
        // One warning for each object is enough, even when it overlaps several of the board's
        // sprites.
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
    // Each cast gives null when the map is of another class. The plain families need all three to
    // be null, so a special map in a plain family is refused too.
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
    // The later checks read fields of the family's own class, so a wrong class ends here with one
    // error instead of a run of misleading ones.
    if (!right) {
        fail(std::string("the root's map must be a ") + wanted + " in this family");
        return;
    }
    if (timed && timed->targetTime <= 0)
        fail("targetTime must be above 0, not " + std::to_string(timed->targetTime));
    if (limit) {
        // Written as a negated comparison so that a NaN length fails as well.
        if (!(limit->maxLength > 0)) {
            fail("maxLength must be above 0, not " + Num(limit->maxLength));
        } else if (map.startPos && map.endPos) {
            // Not even a straight rope from the hero's hand to the target fits in the limit.
            Vector2 hand = map.startPos->transform()->position().xy() +
                           Vector2{map.isStartRight ? 0.96f : -0.96f, 0.24f};
            // The rope runs between offsets from the markers, not between the markers themselves.
            // With a left start at (-5, 0) and the end at (5, 0), the hand is at (-5.96, 0.24) and
            // the target at (5, 0.6), about 10.97 apart, so a limit of 10.5 fails although the
            // markers are 10 apart.
            Vector2 target = map.endPos->transform()->position().xy() + Vector2{0, 0.6f};
            // This is a lower bound that ignores obstacles: passing it does not prove that the
            // level can be solved.
            float straight = (target - hand).magnitude();
            if (straight > limit->maxLength)
                fail("maxLength " + Num(limit->maxLength) + " cannot reach the target (" + Num(straight) +
                     " in a straight line)");
        }
    }
    if (!rounds) return;
    int n = rounds->Rounds();
    // Must return: the code below reads the last element of targetManCounts, which is undefined on
    // an empty vector.
    if (n < 1) {
        fail("targetManCounts is empty: a rounds level needs at least one round");
        return;
    }
    if (rounds->GetTotalRound() > LevelChecker::kHudRoundMarks)
        fail(std::to_string(n) + " rounds need " + std::to_string(rounds->GetTotalRound()) +
             " round marks; the HUD has " + std::to_string(LevelChecker::kHudRoundMarks));
    // People waiting in the start group plus those standing in the level. Each round's target is
    // held against this whole number, not against who is left after earlier rounds.
    int people = map.totalManInHouse + static_cast<int>(rounds->men.size());
    for (int i = 0; i < n; ++i) {
        int t = rounds->targetManCounts[static_cast<size_t>(i)];
        if (t < 1 || t > people)
            fail("round " + std::to_string(i + 1) + " asks for " + std::to_string(t) + " of " +
                 std::to_string(people) + " people");
    }
    // The level's requirement and the last round's target state the same goal in two places, so
    // they have to agree.
    if (map.totalManRequire != rounds->targetManCounts.back())
        fail("totalManRequire " + std::to_string(map.totalManRequire) + " must be the last round's target " +
             std::to_string(rounds->targetManCounts.back()));
    // The first round starts at the level's own start, so three rounds need exactly two markers.
    if (static_cast<int>(rounds->startPoints.size()) != n - 1)
        fail("StartPoints holds " + std::to_string(rounds->startPoints.size()) + " markers for " +
             std::to_string(n) + " rounds (one per round after the first)");
    if (static_cast<int>(rounds->midPoints.size()) != n - 1)
        fail("MidPoints holds " + std::to_string(rounds->midPoints.size()) + " stops for " +
             std::to_string(n) + " rounds (one per round but the last, which ends at the plane)");
    for (size_t i = 0; i < rounds->midPoints.size(); ++i) {
        GameObject* stop = rounds->midPoints[i].get();
        std::string what = "stop " + std::to_string(i + 1);
        // The order of the tests matters: the null and child-count tests come first, so children 1
        // and 4 are only asked for once six children are known to exist.
        if (!stop || stop->childCount() < 6 || !stop->GetComponentInChildren<TextMesh>(true) ||
            !stop->child(1)->GetComponent<Collider2D>() || stop->child(4)->childCount() != 4)
            fail(what + " needs a board, a target as child 1, four houses at child 4 and child 5");
    }
    // Compares each marker with the one before it. Equal heights fail too: y -10 then -20 passes,
    // -10 then -10 does not. Pairs with an unset marker are skipped.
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

// Checks a file at any path under the rules of the given family. The record is made with level 1
// because a loose file has no number of its own, and the path doubles as the name in messages.
LevelCheck LevelChecker::CheckFile(GameMode mode, const std::string& path, bool settle) {
    LevelDataRef record = LevelData::Make(1, mode);
    record->custom = "check";
    record->file = path;
    return CheckRecord(record, path, path, settle);
}

LevelCheck LevelChecker::CheckRecord(const LevelDataRef& record, const std::string& name,
                                     const std::string& path, bool settle) {
    const GameMode mode = record->mode;
    LevelCheck out;
    out.level = record->level;
    // A missing file is not an error: it returns with present false and an empty error list, so
    // callers must look at present before taking no errors as a pass.
    out.present = Files::IsFile(path);
    if (!out.present) return out;
    // Collects instead of stopping, so one run can report several problems of the same level.
    auto fail = [&](std::string e) { out.errors.push_back(std::move(e)); };

    LevelGenerator* gen = LevelGenerator::Instance;
    if (!gen) {
        fail("no level generator in the scene");
        return out;
    }
    // Collect the loader's own error lines too.
    LogCapture log;
    // Static because the level is still set up when this function returns, and the pointer handed
    // to SetUp must not dangle.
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
        // A negative index means the project has no layer of that name, so nothing can sit on it.
        int layer = Layers::NameToLayer(layerName);
        if (layer < 0) continue;
        // Walks the whole tree with its own stack, the root included. Only objects that also carry
        // a collider count; a bare picture on such a layer passes.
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
    // The probe is released before the real set-up, so its objects never exist beside those of the
    // level. A file that already has errors is not set up at all.
    probe.reset();
    if (!out.errors.empty()) return out;

    if (!gen->SetUp(&listener, record) || !gen->selectedLevelMap) {
        fail("set-up failed");
        return out;
    }
    LevelMap* map = gen->selectedLevelMap;
    // Counts as 0 without a controller or holder, and then any level with a start group fails
    // below.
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
    // Needs the standing people added just above; otherwise a rounds level that relies on them
    // would be refused.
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
    if (settle) FrameLoop::RunFrames(15);
    return out;
}

// Levels are numbered from 1 and the total is included. Absent files keep their place in the list
// with present false, so entry i belongs to level i + 1.
std::vector<LevelCheck> LevelChecker::CheckFamily(GameMode mode) {
    std::vector<LevelCheck> out;
    for (int level = 1; level <= LevelCatalogue::GetTotalLevel(mode); ++level)
        out.push_back(Check(mode, level));
    return out;
}

// ---- near copies ----

namespace {

using Json = nlohmann::json;

// A finite number of a node's field, or nothing.
std::optional<float> Finite(const Json& j) {
    // The range test runs on the double, before narrowing, so a huge number cannot become infinity
    // as a float. Exactly 1e6 still passes.
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
    return static_cast<float>(v);
}

// [x, y] (or [x, y, z]); fallback for anything else.
Vector2 Pair(const Json& j, Vector2 fallback) {
    // A single number stands for both axes: 2 becomes (2, 2). In an array, one bad component
    // discards both and gives the fallback; a third component is ignored.
    if (auto n = Finite(j)) return {*n, *n};
    if (!j.is_array() || j.size() < 2) return fallback;
    auto x = Finite(j[0]), y = Finite(j[1]);
    return x && y ? Vector2{*x, *y} : fallback;
}

// The node's own transform: position, rotation about z, scale.
Affine2D LocalTransform(const Json& node) {
    Vector2 pos = node.contains("position") ? Pair(node["position"], {0, 0}) : Vector2{0, 0};
    float degrees = 0;
    if (node.contains("rotation")) {
        const Json& r = node["rotation"];
        // Takes a plain number or the third entry of a three-part array, so 90 and [0, 0, 90] mean
        // the same. Any other form leaves the angle at 0.
        if (auto z = Finite(r))
            degrees = *z;
        else if (r.is_array() && r.size() == 3)
            if (auto z3 = Finite(r[2])) degrees = *z3;
    }
    Vector2 scale = node.contains("scale") ? Pair(node["scale"], {1, 1}) : Vector2{1, 1};
    // Scale acts first, then rotation, then the move. With position (5, 0), rotation 180 and scale
    // 2, the point (1, 0) goes to (2, 0), then (-2, 0), then (3, 0).
    return Affine2D::Translate(pos.x, pos.y) * Affine2D::Rotate(degrees) * Affine2D::Scale(scale.x, scale.y);
}

// The size a sliced piece sets on its picture or collider, or zero.
Vector2 SetSize(const Json& node) {
    if (!node.contains("set") || !node["set"].is_object()) return {0, 0};
    for (const char* type : {"SpriteRenderer", "BoxCollider2D"}) {
        const Json& set = node["set"];
        // The picture's size wins over the collider's. Once a size entry is found it is final: a
        // malformed one gives zero without trying the next type.
        if (set.contains(type) && set[type].is_object() && set[type].contains("size"))
            return Pair(set[type]["size"], {0, 0});
    }
    return {0, 0};
}

// Visits a node before its children and hands its world transform down, so positions in the
// outline are comparable however deeply the objects are nested. The depth limit bounds the
// recursion on hostile or runaway nesting.
void Walk(const Json& node, const Affine2D& parent, LevelOutline& out, int depth) {
    if (!node.is_object() || depth > JsonText::kMaxDepth) return;
    Affine2D world = parent * LocalTransform(node);
    Vector2 at = world.Apply({0, 0});
    std::string name =
        node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    // The first marker of each name in file order is kept; later ones of the same name are
    // ignored.
    if (name == "StartPosition" && !out.start) out.start = at;
    if (name == "EndPosition" && !out.end) out.end = at;
    if (node.contains("prefab") && node["prefab"].is_string()) {
        Vector2 size = SetSize(node);
        // Only the node's own scale counts here, not its parents'. The absolute value keeps a
        // flipped piece comparable: size (4, 1) with scale (-2, 1) is stored as (8, 1).
        Vector2 scale = node.contains("scale") ? Pair(node["scale"], {1, 1}) : Vector2{1, 1};
        out.pieces.push_back({node["prefab"].get<std::string>(),
                              at,
                              {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)}});
    }
    if (node.contains("children") && node["children"].is_array())
        for (const Json& child : node["children"]) Walk(child, world, out, depth + 1);
}

bool Close(Vector2 a, Vector2 b) {
    return (a - b).magnitude() <= LevelChecker::kCopyDistance;
}

}  // namespace

std::string NearCopy::Describe() const {
    return std::string(GameModeName(modeA)) + " " + std::to_string(levelA) + " and " + GameModeName(modeB) +
           " " + std::to_string(levelB) + " are near copies (" + std::to_string(percent) +
           " % of objects match" + (mirrored ? ", one mirrored" : "") + ")";
}

// Both markers are required, since Likeness compares nothing without them. The mode and level are
// left for the caller to fill in.
std::optional<LevelOutline> LevelChecker::Outline(const nlohmann::json& root) {
    LevelOutline out;
    Walk(root, Affine2D::Identity(), out, 0);
    if (!out.start || !out.end) return std::nullopt;
    return out;
}

// An unreadable file, bad JSON and missing markers all give the same empty result.
std::optional<LevelOutline> LevelChecker::Outline(GameMode mode, int level) {
    std::string text;
    if (!Files::Read(LevelGenerator::AssetPath(LevelAssetName(mode, level)), text)) return std::nullopt;
    Json root;
    if (!JsonText::Parse(text, root)) return std::nullopt;
    auto out = Outline(root);
    if (out) {
        out->mode = mode;
        out->level = level;
    }
    return out;
}

// Share of matching pieces from 0 to 1. Mirroring flips only b, about x = 0, and the markers must
// match before any piece is compared.
float LevelChecker::Likeness(const LevelOutline& a, const LevelOutline& b, bool mirrored) {
    auto flip = [&](Vector2 p) { return mirrored ? Vector2{-p.x, p.y} : p; };
    if (!a.start || !a.end || !b.start || !b.end || !Close(*a.start, flip(*b.start)) ||
        !Close(*a.end, flip(*b.end)))
        return 0;
    // Dividing by the larger count keeps a small level inside a big one from scoring high: 8
    // pieces all found among 20 give 0.4.
    size_t most = std::max(a.pieces.size(), b.pieces.size());
    // Two levels without pieces but with matching markers count as identical; this also avoids a
    // division by zero.
    if (most == 0) return 1;
    // Every close pair of the same prefab, matched one to one nearest first.
    struct Candidate {
        float distance;
        size_t i, j;
    };
    std::vector<Candidate> close;
    for (size_t i = 0; i < a.pieces.size(); ++i)
        for (size_t j = 0; j < b.pieces.size(); ++j) {
            const auto &p = a.pieces[i], &q = b.pieces[j];
            if (p.prefab != q.prefab || std::fabs(p.size.x - q.size.x) > kCopyDistance ||
                std::fabs(p.size.y - q.size.y) > kCopyDistance)
                continue;
            float d = (p.position - flip(q.position)).magnitude();
            if (d <= kCopyDistance) close.push_back({d, i, j});
        }
    // Ties fall back to the indices, so the result does not depend on how the sort treats equal
    // distances.
    std::sort(close.begin(), close.end(), [](const Candidate& x, const Candidate& y) {
        return x.distance != y.distance ? x.distance < y.distance : std::tie(x.i, x.j) < std::tie(y.i, y.j);
    });
    std::vector<bool> usedA(a.pieces.size()), usedB(b.pieces.size());
    size_t matched = 0;
    // Each piece is used at most once. With candidates a0-b1 at 0.05, a0-b0 at 0.1 and a1-b0 at
    // 0.2, the first is taken, the second is skipped because a0 is used, and the third is taken:
    // two matches.
    for (const Candidate& c : close)
        if (!usedA[c.i] && !usedB[c.j]) {
            usedA[c.i] = usedB[c.j] = true;
            ++matched;
        }
    return static_cast<float>(matched) / static_cast<float>(most);
}

std::vector<NearCopy> LevelChecker::NearCopies(const std::vector<LevelOutline>& levels) {
    std::vector<NearCopy> out;
    // Starting j after i compares each pair once and never a level with itself. Levels of
    // different families are compared too.
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = i + 1; j < levels.size(); ++j) {
            const LevelOutline &a = levels[i], &b = levels[j];
            float straight = Likeness(a, b, false), mirrored = Likeness(a, b, true);
            float share = std::max(straight, mirrored);
            if (share < kCopyShare) continue;
            // The percentage is rounded down, so 2 of 3 reads 66; the small addition keeps a
            // product such as 69.99999 from reading 69. The pair is called mirrored only when the
            // unflipped comparison alone falls short of the threshold.
            out.push_back({a.mode, b.mode, a.level, b.level,
                           static_cast<int>(std::floor(share * 100 + 1e-4f)), straight < kCopyShare});
        }
    return out;
}

}  // namespace zr
