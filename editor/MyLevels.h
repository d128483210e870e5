#pragma once
// "My levels": the levels a player made or was given, kept in the data folder. Each is stored as
// its level file (`mylevels/ID.zipline`), an ordinary level asset (`ID.json`) and its solution
// script (`ID.solution.json`); the list's order lives in the preference "MyLevels" and each level's
// best stars under a key of its own (LevelProgress::MyLevelStarKey).

#include <string>
#include <vector>

#include "editor/LevelFile.h"
#include "services/LevelData.h"

namespace zr {

struct MyLevel {
    std::string id;
    std::string title;
    std::string author;
    GameMode family = GameMode::Normal;
    int stars = 0;  // best stars won, 0 to 3
};

class MyLevels {
public:
    // The preference holding the ids in the list's order, separated by commas.
    static constexpr const char* kListKey = "MyLevels";

    // The folder the levels live in (created when a level is stored).
    static std::string Dir();
    // Reads a level file from disk, checked as Parse checks it; false with the reason.
    static bool ReadFile(const std::string& path, LevelFile& out, std::string& why);
    // Stores a checked level in the list (at the end, or in its old place when the same level is
    // there already); false with the reason when the files cannot be written. The files are
    // written whole or not at all.
    static bool Store(const LevelFile& file, std::string& id, std::string& why);
    // Checks a level as `--check-levels` checks the shipped ones (it is set up on the stage of
    // the game scene, which must be loaded) and stores it; false with the first problem found.
    static bool Import(const LevelFile& file, std::string& id, std::string& why);
    // The list, in order; a level whose files went missing or broke is left out (logged).
    static std::vector<MyLevel> List();
    // The record that plays a stored level (null when it is not in the list). Its number is its
    // place in the list, from 1.
    static LevelDataRef Record(const std::string& id);
    // The stored level file of a listed level.
    static bool Load(const std::string& id, LevelFile& out, std::string& why);
    // Levels made in this game's editor (the preference "MyLevelsMade"), which the list lets
    // the player edit; levels opened from a file are not.
    static constexpr const char* kMadeKey = "MyLevelsMade";
    static void MarkMade(const std::string& id);
    static bool IsMade(const std::string& id);
    // Takes a level off the list (its files stay until a level of the same id is stored again).
    static void Remove(const std::string& id);
    // Writes the level's file for sharing into the data folder's `shared/` folder; its path.
    static bool Export(const LevelFile& file, std::string& path, std::string& why);
};

}  // namespace zr
