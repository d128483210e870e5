#pragma once
// The record that names one level: its number (from 1) and family, and the record of the level
// after it. Records are shared by reference; two are equal when level and mode are.

#include <functional>
#include <memory>
#include <string>

#include "services/GameMode.h"

namespace zr {

class LevelData;
using LevelDataRef = std::shared_ptr<LevelData>;

class LevelData {
public:
    LevelData(int level_, GameMode mode_) : level(level_), mode(mode_) {}
    static LevelDataRef Make(int level, GameMode mode) { return std::make_shared<LevelData>(level, mode); }

    int level = 1;
    GameMode mode = GameMode::Normal;
    // The following level of the same family; null for the last one. Set by the catalogue.
    LevelDataRef next;
    // A level of the player's own ("My levels"): its id and the level asset file it plays from.
    // Empty for the catalogue's levels.
    std::string custom;
    std::string file;
    // Its title (shown where a catalogue level shows its number).
    std::string title;
    // Where leaving the level goes instead of home or the level list (the editor's play-test);
    // empty for every other level.
    std::function<void()> leave;
    // The id of the editor's play-test: its wins are nobody's progress.
    static constexpr const char* kPlayTest = "playtest";

    bool Equals(const LevelData* other) const {
        return other && other->level == level && other->mode == mode && other->custom == custom;
    }
    bool operator==(const LevelData& o) const { return Equals(&o); }
};

// The asset name of a level: family name + "Remote1/Level " + number ("NormalRemote1/Level 1").
std::string LevelAssetName(GameMode mode, int level);

}  // namespace zr
