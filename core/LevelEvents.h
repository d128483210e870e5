#pragma once
// What level play tells the screens around it. Level play publishes here and knows nothing of
// who listens; the HUD and the game controller subscribe while they exist. Main thread only.

#include <functional>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"

namespace zr {

struct LevelEvents {
    // A person reached the rescue point: saved so far, and what the level asks for one star.
    static inline Delegate<int, int> peopleSaved;
    // The limited rope's length left (world units) and the fraction of the whole left.
    static inline Delegate<float, float> ropeLength;
    // A timed level asks for its 3-2-1: whoever shows it calls the action with false when it
    // ends (with nobody listening, the map starts its clock at once).
    static inline Delegate<std::function<void(bool)>> countDownAsked;
    // The timed level's clock: seconds left and the fraction of the allowed time left.
    static inline Delegate<float, float> timerChanged;
    // The rounds challenge reached a round (from 0).
    static inline Delegate<int> roundChanged;
    // The removable obstacles of the level changed: the erase booster may show or hide.
    static inline Delegate<> removablesChanged;
    // A teleport run ended: who is left to send changed.
    static inline Delegate<> teleportChanged;
    // The press area was pressed (true) or released (false) while presses count.
    static inline Delegate<bool> pressChanged;
    // A person died where they stood (world position): the effects show it.
    static inline Delegate<Vector3> personDied;
    // A prop decided a level that requires nobody (a glass broke): the level is won.
    static inline Delegate<> propsWon;

    // Drops every subscriber (a fresh scene in tests).
    static void Reset() {
        peopleSaved.Clear();
        ropeLength.Clear();
        countDownAsked.Clear();
        timerChanged.Clear();
        roundChanged.Clear();
        removablesChanged.Clear();
        teleportChanged.Clear();
        pressChanged.Clear();
        personDied.Clear();
        propsWon.Clear();
    }
};

}  // namespace zr
