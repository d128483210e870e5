#pragma once
// Plays a General MIDI score through FluidSynth with a sound font of sampled instruments and
// returns the sound as mono float at 44.1 kHz. Build-time only: the game never links it.

#include <string>

#include "engine/audio/MidiScore.h"
#include "engine/audio/Synth.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace zr {

class FluidRender {
public:
    // Loads the sound font; ok() is false (and the reason logged) when it cannot be loaded.
    explicit FluidRender(const std::string& soundFont);
    ~FluidRender();
    FluidRender(const FluidRender&) = delete;
    FluidRender& operator=(const FluidRender&) = delete;
    bool ok() const { return synth_ != nullptr; }
    // The score's `seconds` of sound, unfinished (no fades, no level set). A loop's tail, what
    // rings past its end, is folded back onto its start. Empty when !ok().
    Synth::Buffer Render(const MidiScore& score);

private:
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
};

}  // namespace zr
