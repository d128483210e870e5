#pragma once
// The game's clips by name. Every clip is synthesised by our own recipes (no recorded samples):
// the library hands out a clip at once and makes its samples on first use, or all of them up
// front with PrepareAll (start-up, on worker threads). Names are the fields that hold the clips
// ("button", "breakGlass_0", "bg_1"), so an exported WAV is named after what plays it.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace zr {

class ClipLibrary {
public:
    // How a recipe's raw output is made clean (see Synth::Finish).
    struct Finish {
        float peak = 0.7f;  // target peak, below full scale
        float fadeInMs = 3.0f;
        float fadeOutMs = 15.0f;
    };
    using Recipe = std::function<Synth::Buffer()>;

    // Adds or replaces a named clip. The recipe runs once, possibly on a worker thread, so it must
    // only touch its own state.
    static void Add(const std::string& name, Recipe recipe, Finish finish);
    // As above with the default finish.
    static void Add(const std::string& name, Recipe recipe);
    // The clip, or null (quietly) when no clip has that name.
    static AudioClipPtr Find(const std::string& name);
    // As Find, but a missing name is logged ("AUDIO: no clip named ...").
    static AudioClipPtr Get(const std::string& name);
    // Every name, in the order the recipes were added (music last).
    static std::vector<std::string> Names();

    // Makes the samples of every clip not made yet, on up to `threads` threads (0: one per core).
    // Returns the wall time it took, in seconds.
    static double PrepareAll(int threads = 0);
    // The same on worker threads, returning at once (start-up: no frame waits for synthesis).
    // A clip needed meanwhile is made by, or waited for by, whoever needs it. Once per library.
    static void PrepareAllInBackground();
    // Writes every clip as DIR/NAME.wav (creating DIR); returns how many were written.
    static int ExportWav(const std::string& dir);
    // Forgets every clip and made sample (the next call rebuilds the library); for measurements.
    static void ResetForTests();
};

}  // namespace zr
