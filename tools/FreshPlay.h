#pragma once
// One play of a script the way a player's first run plays it: a fresh store in a folder of its
// own, a fresh world, the game started up to its home screen, then the script's actions. Solution
// replays and the solver's candidate plays both go through here, so a play the solver finds
// replays exactly as it was played.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Screen.h"

namespace zr {

struct PlayOutcome {
    // Every expectation held and no action failed.
    bool ok = false;
    // The level's report: 1 to 3 stars won, -1 lost, 0 not finished.
    int result = 0;
    int saved = 0;
    int dead = 0;
    // Seconds of the virtual clock the script ran.
    double simulated = 0;
    // Why the play did not start (a malformed script, a scene that does not load); empty once it ran.
    std::string error;
    // The runner's lines ("ok:", "FAILED:", "note:").
    std::vector<std::string> lines;
    // CPU milliseconds of each frame, when asked for.
    std::vector<double> frameMs;
};

class FreshPlay {
public:
    // A fresh store in a folder of its own (the last play's removed) and a cleared world, the
    // game's random generator seeded with `seed`: what Run does before it plays, for tools that
    // drive the play themselves. Finish() ends it.
    static void Begin(uint64_t seed);
    // Plays the script from a fresh store and world, the game's random generator seeded with
    // `seed`. `name` labels the runner's lines. The store's folder stays until the next play or
    // Finish().
    static PlayOutcome Run(const nlohmann::json& script, const std::string& name, uint64_t seed,
                           bool timeFrames = false);
    // Closes the store of the last play and removes its folder.
    static void Finish();
};

}  // namespace zr
