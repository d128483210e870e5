#pragma once
// The game's clips by name. Effects and voices are synthesised by our own recipes; the music is
// decoded from the build's rendering through sampled instruments, or synthesised from the same
// compositions when there is none. The library hands out a clip at once, with its length
// declared, and makes its samples only when something is to be heard, on a small pool of worker
// threads (never all at start-up, and never on the frame loop). Names are the fields that hold
// the clips ("button", "breakGlass_0", "bg_1"), so an exported WAV is named after what plays it.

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

    // Adds or replaces a named clip `seconds` long (the length the recipe makes, Synth::Samples).
    // The recipe runs once, possibly on a worker thread, so it must only touch its own state.
    static void Add(const std::string& name, float seconds, Recipe recipe, Finish finish);
    // As above with the default finish.
    static void Add(const std::string& name, float seconds, Recipe recipe);
    // Adds a piece of music: the build's rendering of it (RenderedMusic, already finished), or
    // when there is none (logged) `fallback`'s synthesis with `finish`.
    static void AddMusic(const std::string& name, float seconds, Recipe fallback, Finish finish);
    // The clip, or null (quietly) when no clip has that name.
    static AudioClipPtr Find(const std::string& name);
    // As Find, but a missing name is logged ("AUDIO: no clip named ...").
    static AudioClipPtr Get(const std::string& name);
    // Every name, in the order the recipes were added (music last).
    static std::vector<std::string> Names();

    // Makes the samples of every clip not made yet, on up to `threads` threads (0: one per core).
    // Returns the wall time it took, in seconds.
    static double PrepareAll(int threads = 0);
    // The same on the worker pool, returning at once. A clip needed meanwhile is made by, or
    // waited for by, whoever needs it.
    static void PrepareAllInBackground();
    // Queues one clip's synthesis on the worker pool (AudioClip::PrepareAsync calls this). The
    // pool has at most two threads and never more than the cores less one (at least one).
    static void MakeInBackground(std::shared_ptr<const AudioClip> clip);
    // Waits until the pool has nothing queued or running (tests, export).
    static void WaitForBackground();
    static int WorkerThreads();
    // Writes every clip as DIR/NAME.wav (creating DIR); returns how many were written.
    static int ExportWav(const std::string& dir);
    // Forgets every clip and made sample (the next call rebuilds the library); for measurements.
    static void ResetForTests();
};

}  // namespace zr
