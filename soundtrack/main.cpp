// zipline-soundtrack: renders the game's music at build time. Every composed piece is played
// through FluidSynth with a General MIDI sound font of sampled instruments and written as
// OUT/NAME.ogg; the game decodes these. Without a sound font it says so and writes none: the
// game then plays its compositions on its own synthesiser. Needs no network.
//
//   zipline-soundtrack --out DIR [--font FILE.sf2] [--stamp FILE]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/MusicComposer.h"
#include "soundtrack/FluidRender.h"
#include "soundtrack/OggWriter.h"

using namespace zr;

namespace {
// Debian's General MIDI sound fonts, best first (fluid-soundfont-gm, then the smaller ones).
const char* const kFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf3/MuseScore_General.sf3",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

std::string FindFont(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv("ZIPLINE_SOUNDFONT"); env && *env) return env;
    std::error_code ec;
    for (const char* f : kFonts)
        if (std::filesystem::exists(f, ec)) return f;
    return {};
}

bool Touch(const std::string& path, const std::string& text) {
    if (path.empty()) return true;
    std::ofstream out(path, std::ios::trunc);
    out << text << "\n";
    return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
    std::string out, font, stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--font" && i + 1 < argc)
            font = argv[++i];
        else if (a == "--stamp" && i + 1 < argc)
            stamp = argv[++i];
        else {
            std::fprintf(stderr, "usage: zipline-soundtrack --out DIR [--font FILE] [--stamp FILE]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: zipline-soundtrack --out DIR [--font FILE] [--stamp FILE]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "AUDIO: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // Pieces of an earlier rendering must not outlive a composition or a lost sound font.
    for (const auto& entry : std::filesystem::directory_iterator(out, ec))
        if (entry.path().extension() == ".ogg") std::filesystem::remove(entry.path(), ec);

    font = FindFont(font);
    std::error_code fontError;
    if (font.empty() || !std::filesystem::exists(font, fontError)) {
        std::printf(
            "AUDIO: no General MIDI sound font found (Debian: fluid-soundfont-gm); the game "
            "plays its music on its own synthesiser\n");
        return Touch(stamp, "no sound font") ? 0 : 1;
    }
    FluidRender fluid(font);
    if (!fluid.ok()) {
        std::printf(
            "AUDIO: the sound font %s did not load; the game plays its music on its own "
            "synthesiser\n",
            font.c_str());
        return Touch(stamp, "sound font failed: " + font) ? 0 : 1;
    }
    int written = 0;
    const std::vector<std::string> pieces = MusicComposer::ScoredPieces();
    for (const std::string& name : pieces) {
        const MidiScore score = MusicComposer::Score(name);
        Synth::Buffer sound = fluid.Render(score);
        // Finished as the game's clip is (level, clean ends): the game plays it as it is.
        Synth::Finish(sound, score.peak, score.fadeInMs, score.fadeOutMs);
        if (OggWriter::Write((std::filesystem::path(out) / (name + ".ogg")).string(), sound, 0.4f, name))
            ++written;
    }
    std::printf("AUDIO: rendered %d of %zu pieces with %s into %s\n", written, pieces.size(), font.c_str(),
                out.c_str());
    if (written != static_cast<int>(pieces.size())) return 1;
    return Touch(stamp, font) ? 0 : 1;
}
