#pragma once
// The music the build rendered through a sampled-instrument synthesiser: one Ogg Vorbis file per
// piece (NAME.ogg) in one folder, which the game only decodes. Where a piece has no file (the
// build found no sound font) our own synthesiser plays its composition instead.

#include <optional>
#include <string>

#include "engine/audio/Synth.h"

namespace zr {

class RenderedMusic {
public:
    // The folder: the one SetDir named, else $ZIPLINE_MUSIC_DIR, else the first of "music" beside
    // the executable and "music" in the assets folder that holds rendered pieces, else the
    // build's own music folder.
    static std::string Dir();
    // Names the folder (an empty string: back to the search above). Tests; call before clips are made.
    static void SetDir(const std::string& dir);
    // Decodes Dir()/NAME.ogg to mono float at Synth::kRate; nothing when there is no such file
    // (quietly) or it cannot be decoded (logged under AUDIO:). Any thread.
    static std::optional<Synth::Buffer> Load(const std::string& name);
};

}  // namespace zr
