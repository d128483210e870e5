/*
 * Builds a level's asset name from its mode and number.
 */
#include "services/LevelData.h"

namespace zr {

std::string LevelAssetName(GameMode mode, int level) {
    return std::string(GameModeName(mode)) + "Remote1/Level " + std::to_string(level);
}

}  // namespace zr
