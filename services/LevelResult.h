#pragma once
// How one play of a level ended, as a value: the level map makes it when it reports, the game
// controller hands it to the offers and panels, and the progress writer stores it.

#include <string>

#include "services/GameMode.h"

namespace zr {

struct LevelResult {
    int level = 0;
    GameMode mode = GameMode::Normal;
    // 0 lost, 1 to 3 won.
    int stars = 0;
    int saved = 0;
    int dead = 0;
    bool skipped = false;
    // The id of a level of the player's own; empty for the catalogue's levels.
    std::string custom;

    bool won() const { return stars > 0; }
};

}  // namespace zr
