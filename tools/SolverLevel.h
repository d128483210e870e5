#pragma once
// What the solver reads of a level before it plays it: where the rope starts and connects, the
// round obstacles it can wrap, the deadly parts to keep clear of, the obstacles the erase booster
// can remove and how many people wait. Read from the level set up in the real game scene.

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "services/GameMode.h"

namespace zr {

struct SolverWheel {
    Vector2 centre;
    float radius = 0.5f;
};

// One rope to lay: the rounds family lays one per round, from the stop the last round reached.
struct SolverRound {
    Vector2 anchor, target;
    // The people that round sends (at most).
    int people = 0;
};

struct SolverLevel {
    GameMode mode = GameMode::Normal;
    int level = 0;
    // The rope's first point (the hero's hand) and where a released head connects (world units).
    Vector2 hand, target;
    std::vector<SolverWheel> wheels;
    // World boxes of the parts tagged deadly ("Saw") at the level's start.
    std::vector<Rect> dangers;
    // The periods (seconds) of the shooters and blinking lasers, which run on their own clocks:
    // pulsed holds try them beside the usual spacings. Sorted, without repeats.
    std::vector<float> clocks;
    // Where a tap erases each removable obstacle.
    std::vector<Vector2> removables;
    // The people the start group sends (one per pulse of a pulsed hold).
    int people = 0;
    // Every rope the level asks for, in order: one from the hand to the target, or one per round.
    std::vector<SolverRound> rounds;
    // The longest rope of the limited-rope family (0: no limit).
    float maxLength = 0;
    // Why the level could not be read; empty when it was.
    std::string error;

    // Sets the level up in a fresh game (FreshPlay) and reads it.
    static SolverLevel Read(GameMode mode, int level);
};

}  // namespace zr
