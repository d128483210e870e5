#pragma once
// Finds a winning play of a level from the level alone, by playing candidates in the real game:
// drags along the routes round the level's wheels (SolverRoutes), continuous holds and pulses
// timed against the hazards and the people's releases, the erase booster on each removable
// obstacle. It grades the level on the way: how many of a sample of plausible plays win, the
// fewest precise actions a win took, and whether the plainest play already wins it outright.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "services/GameMode.h"

namespace zr {

class SolverWorkers;

struct SolverSettings {
    // Wall seconds one level's search may take; it stops between rounds of plays once over.
    double budget = 60;
    // Seeds the sample of plausible plays and the game's random generator in every play.
    uint64_t seed = 1;
    // Plausible plays sampled for the grade (besides the plain play).
    int samples = 11;
};

struct SolveReport {
    GameMode mode = GameMode::Normal;
    int level = 0;
    // Why the level could not be read or played; empty otherwise.
    std::string error;
    // The best play found: won (stars 1 to 3) or not, and its counts.
    bool solved = false;
    int result = 0;
    int saved = 0;
    int dead = 0;
    int actions = 0;
    // Its script, in the solution format, ending with the expectation of what it did.
    nlohmann::json solution;
    // The grade: wins among the sampled plays, the fewest precise actions among all wins found
    // (-1: none), and whether the plain play (a straight drag, one long hold) wins three stars.
    int sampled = 0;
    int sampledWins = 0;
    int minActions = -1;
    bool trivial = false;
    // What the plain play got: 1 to 3 stars, -1 lost, 0 not finished.
    int trivialResult = 0;
    int plays = 0;
    // The budget ran out before a three-star play with nobody dead was found.
    bool budgetOut = false;
    double seconds = 0;

    double winShare() const { return sampled > 0 ? static_cast<double>(sampledWins) / sampled : 0; }
    bool perfect() const { return solved && result == 3 && dead == 0; }
};

class Solver {
public:
    // Plays go to the workers this many at a time: more workers than this would idle.
    static constexpr int kMostWorkers = 16;
    Solver(SolverWorkers& workers, SolverSettings settings) : workers_(workers), settings_(settings) {}
    SolveReport Solve(GameMode mode, int level);

    // The precise actions of a script: drag points on the way (not the one it connects at),
    // pulses (holds of a set time) and taps in the world (the erase booster's aim).
    static int PreciseActions(const nlohmann::json& script);

private:
    SolverWorkers& workers_;
    SolverSettings settings_;
};

}  // namespace zr
