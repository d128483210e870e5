#pragma once
// The game's scenes by index (0: loading, 1: the game) and the one-call set-up tools and tests
// use to stand the game scene up without the loading screen.

namespace zr {

class GameScenes {
public:
    static constexpr int kLoading = 0;
    static constexpr int kGame = 1;
    // Registers every scene with the scene manager (idempotent).
    static void RegisterAll();
    // Loads the game scene at once; false (logged) when it is broken.
    static bool LoadGame();
};

}  // namespace zr
