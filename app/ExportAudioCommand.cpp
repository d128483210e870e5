// `zipline --export-audio DIR`: makes every clip (the effects and voices synthesised, the music
// decoded from the build's rendering or synthesised without one) and writes it as DIR/NAME.wav
// (16-bit mono, 44.1 kHz), then prints each clip's length, peak and DC offset and the time it
// took, so anyone can listen to the game's sounds and measure them.

#include <cstdio>

#include "app/AppCommand.h"
#include "engine/audio/ClipLibrary.h"

namespace zr {
namespace {

int ExportAudio(const Options& opt) {
    std::string dir = opt.get("--export-audio", "");
    if (dir.empty()) {
        std::fprintf(stderr, "usage: zipline --export-audio DIR\n");
        return 2;
    }
    double seconds = ClipLibrary::PrepareAll();
    int written = ClipLibrary::ExportWav(dir);
    std::vector<std::string> names = ClipLibrary::Names();
    std::printf("%-16s %8s %7s %9s\n", "clip", "length", "peak", "dc");
    for (const auto& name : names) {
        AudioClipPtr clip = ClipLibrary::Find(name);
        AudioClip::Stats s = clip->Measure();
        std::printf("%-16s %7.3fs %7.3f %+9.5f\n", name.c_str(), clip->length(), s.peak, s.mean);
    }
    std::printf("made %zu clips in %.1f ms; wrote %d WAV files to %s\n", names.size(),
                seconds * 1000.0, written, dir.c_str());
    return written == static_cast<int>(names.size()) ? 0 : 1;
}

const bool registered [[maybe_unused]] = AppCommands::Add(
    {"--export-audio", "DIR: write every clip (effects, voices, music) as a WAV file", ExportAudio, true});

}  // namespace
}  // namespace zr
