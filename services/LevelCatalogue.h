#pragma once
// The level catalogue's fixed numbers: how many levels each family has, the size of a normal
// chapter and the arithmetic between levels and chapters, and the three-digit level text that
// analytics names carry. The one place these numbers live; every layer reads them from here.

#include <array>
#include <string>

#include "services/GameMode.h"

namespace zr {

class LevelCatalogue {
public:
    // Normal levels per chapter.
    static constexpr int kChapterSize = 12;
    // Levels in each family, by GameMode value.
    static constexpr std::array<int, kGameModeCount> kTotalLevels = {120, 35, 75, 60};

    // Levels in a family (0 for a value outside the table).
    static int GetTotalLevel(GameMode mode);
    // Chapter of a normal level (chapters of kChapterSize, from 1); levels below 1 are in chapter 1.
    static int ChapterOf(int level);
    // First and last normal level of a chapter (chapter from 1).
    static int FirstLevelOf(int chapter) { return kChapterSize * (chapter - 1) + 1; }
    static int LastLevelOf(int chapter) { return kChapterSize * chapter; }
    // True for the last level of its chapter.
    static bool IsChapterEnd(int level) { return level > 0 && level % kChapterSize == 0; }
    // Index of the background a chapter's levels use (from 0).
    static int BackgroundOf(int level) { return ChapterOf(level) - 1; }
    // At least three digits: 7 -> "007", 42 -> "042", 120 -> "120".
    static std::string convertLv(int n);
};

}  // namespace zr
