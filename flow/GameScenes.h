#pragma once
// The game's scenes by index (0: loading, 1: the game) and the one-call set-up tools and tests
// use to stand the game scene up without the loading screen.

#include <nlohmann/json.hpp>
#include <string>

namespace zr {

class GameScenes {
public:
    static constexpr int kLoading = 0;
    static constexpr int kGame = 1;
    // Registers every scene with the scene manager (idempotent).
    static void RegisterAll();
    // Loads the game scene at once; false (logged) when it is broken.
    static bool LoadGame();
    // Loads the loading screen, which then loads the game scene (how a player's run starts).
    static bool LoadLoading();
    // Loads a scene by its file name under assets/scenes (a sandbox such as "people_sandbox"),
    // registered under an index no game scene uses; false (logged) when missing or broken.
    static bool LoadNamed(const std::string& name);
    static constexpr int kNamedScene = 9000;

    // Stands the game up for a script (SCRIPTS.md) as a player's run would: a screen of width x
    // height pixels drawn only when a picture is asked for, input, the scene the script names (the
    // game by default, run through its start-up to the home screen) and the developer switch.
    // False with the reason in error.
    static bool StartForScript(const nlohmann::json& script, bool dev, std::string& error, int width,
                               int height);
    // Clears the world between two runs in one process: scenes, input, the wall clock back on the
    // system's, the random generator at `seed`. The caller chooses the next run's data folder.
    static void ResetForNextRun(uint64_t seed = 1);
};

}  // namespace zr
