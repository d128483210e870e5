#pragma once
// Composes the background music: a few light pieces written by rule, one mood each (chord
// progressions, a melody built from a motif and its sequence, bass, accompaniment, held chords
// and drums), the looping dance groove, and the win and lose jingles. The same seed always writes
// the same piece. Each is written out for a General MIDI synthesiser (the build renders that with
// sampled instruments) and can be played by our own synthesiser when no rendering is there.

#include <string>
#include <vector>

#include "engine/audio/MidiScore.h"
#include "engine/audio/Synth.h"

namespace zr {

class MusicComposer {
public:
    // Number of background pieces ("bg_0" ...).
    static constexpr int kPieces = 5;
    // Lengths of the win and lose jingles ("winSFX", "gameOver"), in seconds.
    static constexpr float kWinSeconds = 2.1f;
    static constexpr float kLoseSeconds = 2.6f;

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
    // The clip names of every piece written for the General MIDI synthesiser: the background
    // pieces, "dance", "winSFX" and "gameOver".
    static std::vector<std::string> ScoredPieces();
    // A piece's General MIDI form with its clip's finish; an empty score (no name) for a name
    // not in ScoredPieces().
    static MidiScore Score(const std::string& name);

private:
    static MidiScore Written(const std::string& name);
};

}  // namespace zr
