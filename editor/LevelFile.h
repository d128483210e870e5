#pragma once
// A level file a player hands to another (".zipline"): one JSON document holding an ordinary level
// asset, the script that wins it, a title and the author's name. Reading one treats it as hostile
// outside input: everything it holds is checked before any of it reaches the level loader.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "services/GameMode.h"

namespace zr {

// One piece a level of the player's own may hold, and what the editor lets a player do with it.
struct PalettePiece {
    const char* prefab;
    const char* group;  // the palette's group key (a language key "editor_group_" + group)
    bool sized;         // sliced art: width and height set through its collider and picture
    bool scalable;      // may be scaled as a whole (0.5 to 2)
};

class LevelFile {
public:
    // The format's version, written as "zipline".
    static constexpr int kVersion = 1;
    // Limits of what a file may hold.
    static constexpr size_t kMaxBytes = 256u * 1024u;
    static constexpr size_t kMaxTextChars = 40;   // a title or a name, in characters
    static constexpr size_t kMaxPieces = 200;     // objects in the level
    static constexpr size_t kMaxActions = 400;    // actions of the solution
    static constexpr double kMaxCoordinate = 30;  // world units from the origin
    static constexpr double kMinScale = 0.25, kMaxScale = 4;
    static constexpr double kMaxSize = 24;   // a sliced piece's width or height
    static constexpr double kMaxTime = 600;  // seconds of a timed level
    static constexpr double kMaxRope = 200;  // world units of a limited rope

    std::string title;
    std::string author;
    GameMode family = GameMode::Normal;
    // The level asset (the shipped levels' format) and the actions that win it, after its start.
    nlohmann::json level;
    nlohmann::json solution = nlohmann::json::array();

    // Reads a file's text; false with `why` saying, for a player, what is wrong with it.
    static bool Parse(std::string_view text, LevelFile& out, std::string& why);
    // Checks this value as Parse checks a file (the editor's own levels pass the same door).
    bool Validate(std::string& why) const;
    // The file's text.
    std::string Write() const;
    // A stable id of the level (its title, author, family and asset): 16 hexadecimal digits.
    std::string Id() const;
    // The level's solution as a full script that starts it from "My levels" by id.
    nlohmann::json SolutionScript(const std::string& id) const;

    // Every piece a level may hold, in palette order, grouped.
    static const std::vector<PalettePiece>& Palette();
    static const PalettePiece* FindPiece(std::string_view prefab);
};

}  // namespace zr
