/*
 * Converts level families to and from their stored names, both ways through one name table; an
 * unknown value reads as Normal.
 */
#include "services/GameMode.h"

namespace zr {

const char* GameModeName(GameMode mode) {
    int i = static_cast<int>(mode);
    if (i < 0 || i >= kGameModeCount) return "Normal";
    return EnumNames<GameMode>::names[i];
}

bool ParseGameMode(const std::string& text, GameMode& out) {
    for (int i = 0; i < kGameModeCount; ++i)
        if (text == EnumNames<GameMode>::names[i]) {
            out = static_cast<GameMode>(i);
            return true;
        }
    // out is left untouched here.
    return false;
}

}  // namespace zr
