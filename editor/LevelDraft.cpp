/*
 * Holds a level being made as a list of pieces plus settings, and changes both through one
 * history. An edit method builds an Edit with the state before and after, Commit applies and
 * records it, and Undo and Redo replay that record through Apply. The first done_ entries of
 * edits_ are the ones in force; their piece indices hold only because edits are undone and redone
 * in strict order. The constructors fill the state directly, so undo stops at the level as opened.
 * ToFile writes the state as level JSON.
 */
#include "editor/LevelDraft.h"

#include <cmath>
#include <functional>

namespace zr {

using Json = nlohmann::json;

Vector2 LevelDraft::Snap(Vector2 p, float grid) {
    // A zero, negative or NaN grid leaves the point as it is. Otherwise 1.27 on a grid of 0.2 is
    // 6.35 steps, rounded to 6, which gives 1.2.
    if (!(grid > 0)) return p;
    return {std::round(p.x / grid) * grid, std::round(p.y / grid) * grid};
}

// The ledges take ids 1 and 2 and are ordinary pieces from then on: a later Set that moves a
// marker leaves them where they stand.
LevelDraft::LevelDraft(const DraftSettings& settings) : settings_(settings) {
    // A new level stands on its start and end ledges.
    pieces_.push_back({nextId_++, "StartLedge", settings_.start});
    pieces_.push_back({nextId_++, "EndLedge", settings_.end});
}

namespace {
// One number stands for both axes, so a scale of -1 reads as {-1, -1}; a value of another shape
// gives the fallback.
Vector2 PairOf(const Json& j, Vector2 fallback) {
    if (j.is_number()) return {j.get<float>(), j.get<float>()};
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}
}  // namespace

LevelDraft::LevelDraft(const LevelFile& file) {
    DraftSettings& s = settings_;
    s.title = file.title;
    s.author = file.author;
    s.family = file.family;
    const Json& level = file.level;
    if (level.contains("components") && level["components"].is_array() && !level["components"].empty()) {
        const Json& map = level["components"][0];
        // A key the map lacks keeps its default, so an untimed level still has 60 seconds ready if
        // its family is changed later.
        s.people = map.value("totalManInHouse", s.people);
        s.oneStar = map.value("totalManRequire", s.oneStar);
        s.threeStars = map.value("totalManMax", s.threeStars);
        s.time = map.value("targetTime", s.time);
        s.rope = map.value("maxLength", s.rope);
    }
    // The strict reader saw to the shape: Template, then Dynamic and Static.
    const Json* placed = nullptr;
    if (level.contains("children") && level["children"].is_array())
        for (const Json& t : level["children"])
            if (t.value("name", "") == "Template" && t.contains("children"))
                for (const Json& c : t["children"])
                    if (c.value("name", "") == "Static" && c.contains("children")) placed = &c["children"];
    // placed points into file.level, which outlives this constructor, so the list need not be
    // copied.
    if (!placed) return;
    for (const Json& node : *placed) {
        std::string name = node.value("name", "");
        Vector2 at = node.contains("position") ? PairOf(node["position"], {0, 0}) : Vector2{0, 0};
        if (name == "StartPosition") s.start = at;
        if (name == "EndPosition") s.end = at;
        if (!node.contains("prefab") || !node["prefab"].is_string()) continue;
        // Ids are given afresh in list order; the name stored in the file is not read, since
        // ToFile makes a new one from the id.
        DraftPiece p{nextId_++, node["prefab"].get<std::string>(), at};
        if (node.contains("rotation")) {
            const Json& r = node["rotation"];
            p.rotation = r.is_number()                   ? r.get<float>()
                         : r.is_array() && r.size() == 3 ? r[2].get<float>()
                                                         : 0;
        }
        if (node.contains("scale")) p.scale = PairOf(node["scale"], {1, 1});
        if (node.contains("set") && node["set"].contains("SpriteRenderer"))
            p.size = PairOf(node["set"]["SpriteRenderer"].value("size", Json()), {0, 0});
        pieces_.push_back(std::move(p));
    }
}

// The pointer goes into pieces_, so it must not be kept across an edit, an undo or a redo:
// inserting or erasing moves the elements.
const DraftPiece* LevelDraft::Find(int id) const {
    for (const DraftPiece& p : pieces_)
        if (p.id == id) return &p;
    return nullptr;
}

void LevelDraft::Apply(const Edit& e, bool forward) {
    if (e.settingsBefore) {
        settings_ = forward ? *e.settingsAfter : *e.settingsBefore;
        return;
    }
    // Going back swaps the two sides. An undone delete thus has no `from` and its old piece as
    // `to`, and is inserted at its old index, which restores the list order as well.
    const std::optional<DraftPiece>& from = forward ? e.before : e.after;
    const std::optional<DraftPiece>& to = forward ? e.after : e.before;
    if (from && to)
        pieces_[e.index] = *to;
    else if (to)
        pieces_.insert(pieces_.begin() + static_cast<long>(e.index), *to);
    else
        pieces_.erase(pieces_.begin() + static_cast<long>(e.index));
}

// With five edits and two undone, done_ is 3: the list is cut to three and the new edit becomes
// the fourth. It returns true so that callers can pass it on as their own result.
bool LevelDraft::Commit(Edit e) {
    // A new edit after undoing drops the edits undone.
    edits_.resize(done_);
    Apply(e, true);
    edits_.push_back(std::move(e));
    ++done_;
    return true;
}

bool LevelDraft::Undo() {
    if (!CanUndo()) return false;
    // done_ drops first, because the last edit in force sits at done_ - 1; Redo reads at done_ and
    // then raises it.
    Apply(edits_[--done_], false);
    return true;
}

bool LevelDraft::Redo() {
    if (!CanRedo()) return false;
    Apply(edits_[done_++], true);
    return true;
}

int LevelDraft::Place(const std::string& prefab, Vector2 p, float grid) {
    if (!LevelFile::FindPiece(prefab) || !std::isfinite(p.x) || !std::isfinite(p.y)) return 0;
    Edit e;
    e.index = pieces_.size();
    // nextId_ is not wound back by Undo, so an id is not given out twice, and Redo brings the
    // piece back under the id stored in the edit.
    e.after = DraftPiece{nextId_++, prefab, Snap(p, grid)};
    int id = e.after->id;
    Commit(std::move(e));
    return id;
}

// Runs the edit on a copy, so a refusal halfway leaves the piece untouched. An edit that ends
// where it began, such as a move that snaps to the same grid point, adds no undo step.
bool LevelDraft::Change(int id, const std::function<bool(DraftPiece&)>& edit) {
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].id != id) continue;
        DraftPiece next = pieces_[i];
        if (!edit(next) || next == pieces_[i]) return false;
        return Commit({i, pieces_[i], next, {}, {}});
    }
    return false;
}

bool LevelDraft::Move(int id, Vector2 p, float grid) {
    const float c = static_cast<float>(LevelFile::kMaxCoordinate);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > c || std::fabs(p.y) > c) return false;
    return Change(id, [&](DraftPiece& d) {
        d.position = Snap(p, grid);
        return true;
    });
}

bool LevelDraft::Rotate(int id, float degrees) {
    if (!std::isfinite(degrees)) return false;
    return Change(id, [&](DraftPiece& d) {
        // fmod keeps the sign of the sum: 350 + 15 gives 5 and -350 - 15 gives -5. The result
        // stays inside the -360 to 360 the level check accepts.
        d.rotation = std::fmod(d.rotation + degrees, 360.0f);
        return true;
    });
}

bool LevelDraft::Mirror(int id) {
    return Change(id, [](DraftPiece& d) {
        d.scale.x = -d.scale.x;
        return true;
    });
}

bool LevelDraft::Scale(int id, float factor) {
    return Change(id, [&](DraftPiece& d) {
        const PalettePiece* p = LevelFile::FindPiece(d.prefab);
        // The new size comes from the y scale and goes to both axes, while x keeps its sign: {-1,
        // 1} by 1.25 becomes {-1.25, 1.25}. A step past a limit is refused, not clamped.
        float s = std::fabs(d.scale.y) * factor;
        if (!p || !p->scalable || !std::isfinite(s) || s < LevelFile::kMinScale || s > LevelFile::kMaxScale)
            return false;
        d.scale = {std::copysign(s, d.scale.x), s};
        return true;
    });
}

bool LevelDraft::Resize(int id, Vector2 size) {
    return Change(id, [&](DraftPiece& d) {
        const PalettePiece* p = LevelFile::FindPiece(d.prefab);
        auto ok = [](float v) { return std::isfinite(v) && v >= 0.1f && v <= LevelFile::kMaxSize; };
        if (!p || !p->sized || !ok(size.x) || !ok(size.y)) return false;
        // Snapping cannot turn an accepted size into 0, which would mean the prefab's own size:
        // 0.1 is half a grid step and rounds up to 0.2.
        d.size = Snap(size);
        return true;
    });
}

bool LevelDraft::Delete(int id) {
    for (size_t i = 0; i < pieces_.size(); ++i)
        if (pieces_[i].id == id) return Commit({i, pieces_[i], std::nullopt, {}, {}});
    return false;
}

// The settings are swapped as a whole, so several fields changed in one call are undone together.
bool LevelDraft::Set(const DraftSettings& s) {
    if (s == settings_) return false;
    Edit e;
    e.settingsBefore = settings_;
    e.settingsAfter = s;
    return Commit(std::move(e));
}

// The result must fit Checker::Level. With the default empty solution it does not pass
// LevelFile::Validate, which wants at least one action.
LevelFile LevelDraft::ToFile(const Json& solution) const {
    const DraftSettings& s = settings_;
    Json map{{"totalManInHouse", s.people}, {"totalManRequire", s.oneStar}, {"totalManMax", s.threeStars}};
    map["type"] = s.family == GameMode::Time    ? "TimeLevelMap"
                  : s.family == GameMode::Limit ? "LimitLevelMap"
                                                : "LevelMap";
    // The check refuses a limit that belongs to another family, so the unused one is left out.
    if (s.family == GameMode::Time) map["targetTime"] = s.time;
    if (s.family == GameMode::Limit) map["maxLength"] = s.rope;
    Json children = Json::array({Json{{"name", "StartPosition"}, {"position", {s.start.x, s.start.y}}},
                                 Json{{"name", "EndPosition"}, {"position", {s.end.x, s.end.y}}}});
    for (const DraftPiece& p : pieces_) {
        Json j{{"prefab", p.prefab}, {"name", PieceName(p.id)}, {"position", {p.position.x, p.position.y}}};
        if (p.rotation != 0) j["rotation"] = p.rotation;
        if (p.scale.x != 1 || p.scale.y != 1) j["scale"] = {p.scale.x, p.scale.y};
        if (p.size.x > 0) {
            // Collider and sprite get the same size, so what is touched matches what is drawn; the
            // file constructor reads it back from the sprite.
            Json size = {p.size.x, p.size.y};
            j["set"] = {{"BoxCollider2D", {{"size", size}}}, {"SpriteRenderer", {{"size", size}}}};
        }
        children.push_back(std::move(j));
    }
    LevelFile f;
    f.title = s.title;
    f.author = s.author;
    f.family = s.family;
    f.solution = solution;
    // Dynamic is written empty but must be there, ahead of Static: the check looks at both by
    // position.
    f.level = {
        {"name", "My level"},
        {"components", Json::array({map})},
        {"children",
         Json::array({Json{{"name", "Template"},
                           {"children", Json::array({Json{{"name", "Dynamic"}},
                                                     Json{{"name", "Static"}, {"children", children}}})}}})}};
    return f;
}

}  // namespace zr
