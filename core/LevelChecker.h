#pragma once
// Checks level assets against what the level play core needs of them: the structure around the
// template, the people counts against the rule and the stage's start holder; and finds levels
// that are near copies of each other. Used by `zipline --check-levels` and by the content tests.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "services/GameMode.h"
#include "services/LevelData.h"

namespace zr {

// What a level's file places, in world units, for comparing levels with each other.
struct LevelOutline {
    struct Piece {
        std::string prefab;
        Vector2 position;
        // The sliced size it sets (scaled), or zero when it keeps the prefab's own.
        Vector2 size;
    };
    GameMode mode = GameMode::Normal;
    int level = 0;
    std::optional<Vector2> start, end;
    std::vector<Piece> pieces;
};

// Two levels whose objects are the same prefabs in nearly the same places.
struct NearCopy {
    GameMode modeA = GameMode::Normal, modeB = GameMode::Normal;
    int levelA = 0, levelB = 0;
    // Matched objects as a share of the larger level's objects, in per cent.
    int percent = 0;
    // The match holds with one level mirrored left to right.
    bool mirrored = false;
    // "Normal 3 and Time 4 are near copies (92 % of objects match)"
    std::string Describe() const;
};

struct LevelCheck {
    int level = 0;
    bool present = false;
    std::vector<std::string> errors;  // empty: the level passed
    // What does not stop a level but a player would meet: objects under the HUD.
    std::vector<std::string> warnings;
};

class LevelChecker {
public:
    // The HUD's clear zones at the design framing (540x960, orthographic size 9.6), world units:
    // the top bar with the level's title above kHudTop, the bottom buttons with their labels
    // below kHudBottom, and the target board, which stands above the rescue vehicle.
    static constexpr float kHudTop = 6.0f;
    static constexpr float kHudBottom = -5.4f;
    // The round marks the HUD can draw (a rounds level has one more than its rounds).
    static constexpr int kHudRoundMarks = 10;
    // Loads and sets up one level on the current stage (the game scene must be loaded).
    static LevelCheck Check(GameMode mode, int level);
    // The same checks for a level asset file anywhere (a level of the player's own), set up as
    // level 1 of its family. Without `settle` the level stays as set up, its frames not run (the
    // editor shows it so, from inside a frame).
    static LevelCheck CheckFile(GameMode mode, const std::string& path, bool settle = true);
    // Every level number of a family.
    static std::vector<LevelCheck> CheckFamily(GameMode mode);

    // Objects match when they instance the same prefab within kCopyDistance of each other (and,
    // when sliced, at sizes within it); two levels are near copies when their start and end
    // points match that closely and kCopyShare of the objects of both match one to one.
    static constexpr float kCopyDistance = 0.5f;
    static constexpr float kCopyShare = 0.8f;
    // The outline of a level file's tree (no scene needed); nullopt without StartPosition and
    // EndPosition. Malformed transforms count as the default (the loader reports them).
    static std::optional<LevelOutline> Outline(const nlohmann::json& root);
    // Reads the level's file; nullopt when it is missing or not a level.
    static std::optional<LevelOutline> Outline(GameMode mode, int level);
    // The share (0 to 1) of objects matched one to one, with b mirrored left to right when asked;
    // 0 when the start or end points differ.
    static float Likeness(const LevelOutline& a, const LevelOutline& b, bool mirrored);
    // Every pair of near copies among the levels, each pair once, in the order given.
    static std::vector<NearCopy> NearCopies(const std::vector<LevelOutline>& levels);

private:
    static LevelCheck CheckRecord(const LevelDataRef& record, const std::string& name,
                                  const std::string& path, bool settle = true);
};

}  // namespace zr
