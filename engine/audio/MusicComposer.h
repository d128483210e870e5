#pragma once
// Composes the background music: a few light, cheerful pieces written by rule (chord
// progressions, a melody built from a motif and its sequence, bass, accompaniment and soft
// drums), plus the looping dance groove. The same seed always writes the same piece.

#include <vector>

#include "engine/audio/Synth.h"

namespace zr {

class MusicComposer {
public:
    // Number of background pieces ("bg_0" ...).
    static constexpr int kPieces = 3;

    // One note of a score: start and length in beats, MIDI pitch, velocity 0..1.
    struct Note {
        float beat, len;
        int midi;
        float vel;
    };

    // Adds the pieces and "dance" to ClipLibrary (the library calls it on first use).
    static void Register();
    // The melody of background piece `piece` (0..kPieces-1), for checks of what was written.
    static std::vector<Note> Melody(int piece);
    // Renders background piece `piece` (unfinished: the library fades and scales it).
    static Synth::Buffer Render(int piece);
    // Renders the dance groove: exactly four bars that loop seamlessly.
    static Synth::Buffer RenderDance();
};

}  // namespace zr
