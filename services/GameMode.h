#pragma once
// The level families. The value names are part of the level asset names ("TimeRemote1/Level 7"),
// so they are spelled exactly as they are stored.

#include <cstdint>
#include <string>

#include "engine/scene/Fields.h"

namespace zr {

enum class GameMode : int32_t { Normal = 0, Challenge = 1, Time = 2, Limit = 3 };

inline constexpr int kGameModeCount = 4;

// "Normal", "Challenge", "Time" or "Limit".
const char* GameModeName(GameMode mode);
// The family named by text (exact spelling); false when none is.
bool ParseGameMode(const std::string& text, GameMode& out);

template <>
struct EnumNames<GameMode> {
    static constexpr const char* names[] = {"Normal", "Challenge", "Time", "Limit"};
    static constexpr int count = 4;
};

}  // namespace zr
