#pragma once
// Checks level assets against what the level play core needs of them: the structure around the
// template, the people counts against the rule and the stage's start holder. Used by
// `zipline --check-levels` and by the content tests.

#include <string>
#include <vector>

#include "services/GameMode.h"

namespace zr {

struct LevelCheck {
    int level = 0;
    bool present = false;
    std::vector<std::string> errors;  // empty: the level passed
};

class LevelChecker {
public:
    // Loads and sets up one level on the current stage (the game scene must be loaded).
    static LevelCheck Check(GameMode mode, int level);
    // Every level number of a family.
    static std::vector<LevelCheck> CheckFamily(GameMode mode);
};

}  // namespace zr
