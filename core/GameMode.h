#pragma once
// The level families. The value names are part of level asset names and of preference keys
// (the mode suffix), so they must not change.

#include "engine/scene/Fields.h"

namespace zr {

enum class GameMode { Normal = 0, Challenge = 1, Time = 2, Limit = 3 };

inline constexpr int kGameModeCount = 4;
inline constexpr const char* kGameModeNames[kGameModeCount] = {"Normal", "Challenge", "Time", "Limit"};

template <>
struct EnumNames<GameMode> {
    static constexpr const char* const* names = kGameModeNames;
    static constexpr int count = kGameModeCount;
};

// "Normal", "Challenge", "Time" or "Limit"; "Unknown" for a value outside the enumeration.
inline const char* GameModeName(GameMode mode) {
    int i = static_cast<int>(mode);
    return i >= 0 && i < kGameModeCount ? kGameModeNames[i] : "Unknown";
}

}  // namespace zr
