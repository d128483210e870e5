#pragma once
// The one writer of a level's result to the preference store. A win is stored the moment it is
// decided, in one transaction: the level's state, the family's current level, the best stars
// (never lowered), the first-win count and the coins for stars above the previous best. Panels
// show what was stored and add only what they grant themselves.

#include <string>

#include "services/LevelResult.h"

namespace zr {

// What storing a win did.
struct StoredWin {
    // Best stars before this win, and the stars of this win.
    int before = 0;
    int stars = 0;
    // Coins paid for the stars above the previous best (5 a star).
    int coins = 0;
};

class LevelProgress {
public:
    static constexpr int kCoinsPerStar = 5;

    // Stores a won result (stars 1 to 3; a lost result stores nothing and returns {}). A level of
    // the player's own stores only its best stars, under a key of its own, and pays nothing.
    static StoredWin RecordWin(const LevelResult& result);
    // The three-star reward of the same win: stores `stars` as the level's best and pays for the
    // stars above what `win` already holds; returns the win with both payments added up.
    static StoredWin RaiseStars(const LevelResult& result, const StoredWin& win, int stars);
    // A skipped level: marked skipped (a won mark stays), the skip count and the family's current
    // level raised, in one transaction.
    static void RecordSkip(int level, GameMode mode);

    // The best stars of a level of the player's own (0: not won), and the key that holds them.
    static int MyLevelStars(const std::string& id);
    static std::string MyLevelStarKey(const std::string& id) { return "MyLevelStar_" + id; }

    // Once per install: the first-run boosters (two of each).
    static void GrantFirstRunBoosters();
    // Once per install, before any level can be won in the run: 5 coins for every normal star
    // already held (a win is paid when it is stored, so counting it here would pay it twice).
    // True when it ran now.
    static bool PayForEarlierStars();
};

}  // namespace zr
