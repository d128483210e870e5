#pragma once
// Sound shapes that several recipe files share: struck objects (sums of decaying partials),
// filtered noise bursts, crackles and hand claps. Internal to engine/audio's recipes.

#include <vector>

#include "engine/audio/Synth.h"

namespace zr {

class SynthParts {
public:
    using Buffer = Synth::Buffer;

    // One mode of a struck object: frequency (Hz), relative amplitude, decay time constant (s).
    struct Partial {
        float hz, amp, tau;
    };

    // Renders fn(t) for dur seconds.
    template <class F>
    static Buffer Render(float dur, F fn) {
        Buffer b = Synth::Make(dur);
        for (size_t i = 0; i < b.size(); ++i) b[i] = fn(static_cast<float>(i) * Synth::kDt);
        return b;
    }

    // Adds a struck object's ring at time `at` (s): decaying sine partials with a 0.5 ms attack.
    // A hold > 0 damps the ring after that many seconds (a released note: 60 ms fade).
    static void AddModal(Buffer& b, float at, const std::vector<Partial>& partials, float gain,
                         float hold = 0);
    // Adds band-passed noise: attack (s), then exponential decay tau (s), at most `dur` long.
    static void AddBurst(Buffer& b, float at, float dur, float hz, float q, float attack, float tau,
                         float gain, Synth::Noise& noise);
    // Adds `count` tiny random clicks between from and to (s): crackle, grit, crunch.
    static void AddGrains(Buffer& b, float from, float to, int count, float loHz, float hiHz, float gain,
                          Synth::Noise& noise);
    // Adds one hand clap (three quick bursts and a short tail) at time `at`.
    static void AddClap(Buffer& b, float at, float hz, float gain, Synth::Noise& noise);
    // Adds a thump: a sine gliding from hz0 to hz1, decaying with tau.
    static void AddThump(Buffer& b, float at, float hz0, float hz1, float tau, float gain);
};

}  // namespace zr
