#pragma once
// Writes mono float sound as an Ogg Vorbis file (variable bit rate), for the rendered music.

#include <string>

#include "engine/audio/Synth.h"

namespace zr {

class OggWriter {
public:
    // quality -0.1..1 (0.4 is about 110 kbit/s for mono music); false, with a message on
    // stderr, when the file cannot be written.
    static bool Write(const std::string& path, const Synth::Buffer& samples, float quality,
                      const std::string& title);
};

}  // namespace zr
