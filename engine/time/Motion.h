#pragma once
// The player's wish for less motion, as the engine sees it: decorative animation (looping pulses
// with a calm pose, overshooting pops) holds still while it is set. The game installs where the
// wish is read from (its stored setting); the engine asks once a frame at most.

#include <cstdint>
#include <functional>

#include "engine/time/Time.h"
#include "engine/time/Tween.h"

namespace zr {

class Motion {
public:
    static bool reduced() {
        State& s = S();
        int64_t frame = Time::frameCount();
        if (frame != s.frame) {
            s.frame = frame;
            s.value = s.source && s.source();
        }
        return s.value;
    }
    // Where reduced() reads from (null: never reduced).
    static void SetSource(std::function<bool()> fn) {
        S().source = std::move(fn);
        Invalidate();
    }
    // The wish changed: the next reduced() asks the source again.
    static void Invalidate() { S().frame = -1; }
    // An ease without overshoot or bounce in place of one that has them (others as they are).
    static Ease Calm(Ease e) {
        switch (e) {
            case Ease::OutBack:
            case Ease::OutElastic:
            case Ease::OutBounce:
                return Ease::OutQuad;
            case Ease::InBack:
            case Ease::InElastic:
            case Ease::InBounce:
                return Ease::InQuad;
            case Ease::InOutBack:
            case Ease::InOutElastic:
            case Ease::InOutBounce:
                return Ease::InOutQuad;
            default:
                return e;
        }
    }

private:
    struct State {
        std::function<bool()> source;
        int64_t frame = -1;
        bool value = false;
    };
    static State& S() {
        static State s;
        return s;
    }
};

}  // namespace zr
