#pragma once
// Plays a score (a list of timed notes on the music's instruments) into a few mix buses. Long
// pieces are cut into time slices rendered on several threads, so a minute of music costs a
// fraction of its serial time; each note carries its own noise seed, so the result does not
// depend on the threads.

#include <cstdint>
#include <vector>

#include "engine/audio/Synth.h"

namespace zr {

class ScoreRenderer {
public:
    enum class Instrument {
        Marimba,
        Pluck,
        Piano,
        Flute,
        Square,
        Bass,
        Kick,
        Snare,
        Hat,
        Shaker,
        Clap,
        Brush,
        // Held chords under the tune: only the sampled-instrument rendering plays them, so the
        // built-in synthesiser sounds as it always has.
        Pad
    };
    // One note: start (s), held length (s), pitch (Hz), velocity (0..1) and one instrument
    // setting (Marimba: damping time, 0 = ring out; Hat: decay time), on a numbered mix bus;
    // `part` is the MIDI channel the note takes in the piece's General MIDI form.
    struct Event {
        Instrument instrument;
        int bus;
        float at, len, hz, vel, extra;
        uint32_t seed;
        int part = 0;
    };

    // Adds every event of bus `bus` into out, on up to `threads` threads (0: the cores less one,
    // at most 4; given: at most 8). Sound that runs past the end of out is cut there.
    static void Render(const std::vector<Event>& events, int bus, Synth::Buffer& out, int threads = 0);
    // The thread count used when Render is given 0 (0 here: the cores less one, at most 4). For
    // measuring the synthesis on one core.
    static void SetDefaultThreads(int threads);
    // Adds one event to a bus that starts at `offset` seconds of the piece.
    static void Play(const Event& e, Synth::Buffer& bus, float offset);
};

}  // namespace zr
