#pragma once
// Checks level assets against what the level play core needs of them: the structure around the
// template, the people counts against the rule and the stage's start holder. Used by
// `zipline --check-levels` and by the content tests.

#include <string>
#include <vector>

#include "services/GameMode.h"
#include "services/LevelData.h"

namespace zr {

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
    // level 1 of its family.
    static LevelCheck CheckFile(GameMode mode, const std::string& path);
    // Every level number of a family.
    static std::vector<LevelCheck> CheckFamily(GameMode mode);

private:
    static LevelCheck CheckRecord(const LevelDataRef& record, const std::string& name,
                                  const std::string& path);
};

}  // namespace zr
