/*
 * Answers level counts by mode and turns level numbers into chapters and padded text.
 */
#include "services/LevelCatalogue.h"

namespace zr {

int LevelCatalogue::GetTotalLevel(GameMode mode) {
    int i = static_cast<int>(mode);
    if (i < 0 || i >= kGameModeCount) return 0;
    return kTotalLevels[static_cast<size_t>(i)];
}

// Level 12 gives 11 / 12 + 1 = 1, level 13 gives 12 / 12 + 1 = 2.
int LevelCatalogue::ChapterOf(int level) {
    if (level < 1) return 1;
    return (level - 1) / kChapterSize + 1;
}

std::string LevelCatalogue::convertLv(int n) {
    if (n >= 0 && n < 10) return "00" + std::to_string(n);
    if (n >= 0 && n < 100) return "0" + std::to_string(n);
    return std::to_string(n);
}

}  // namespace zr
