#pragma once
// Moving on from a level: the next level of the chapter, the rating prompt at the chosen levels,
// and at a chapter's end the next-chapter notice, the premium chapter notice or the coming-soon
// notice. Also the premium chapters' timed opening (checked at start-up and on every return of
// focus). Holds no state: progress is in the preference store.

#include <string>
#include <vector>

#include "services/LevelData.h"

namespace zr {

class Controller;
class GameController;

class ChapterProgression {
public:
    // The first premium chapter ("chapter_premium_start2", default 11).
    static int PremiumStart();
    // After a win or a skip of the game controller's level.
    static void NextLevel(Controller& app, GameController& game, bool isSkip);
    // Opens premium chapters whose waiting time has run out.
    static void LoadChapter();
    static void SetUpPremiumChapter();
    // The coming-soon notice for a family that has no further level.
    static void ShowComingSoon(GameMode mode);
    // The first level of a premium chapter not reached before records the chapter's opening.
    static void LogPremiumOpen(const LevelData& levelData);
    static int GetStarInChaper(int chapter);
    // True once per value: when value is in the list and its "Rate_In_" flag was not yet set
    // (the flag is set then).
    static bool IsExistInArray(int value, const std::vector<int>& array);
};

}  // namespace zr
