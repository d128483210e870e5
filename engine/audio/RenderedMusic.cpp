#include "engine/audio/RenderedMusic.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/Paths.h"

// Decoding is all the game does with the music: a minute of Vorbis decodes in a small part of
// what synthesising it costs, and it happens off the frame loop when a piece is first played.

#ifndef ZIPLINE_MUSIC_DIR
#define ZIPLINE_MUSIC_DIR ""
#endif

namespace zr {

namespace {
std::mutex gDirMutex;
std::string gDir;

bool HasPieces(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::exists(dir / "bg_0.ogg", ec);
}

std::string SearchDir() {
    if (const char* env = std::getenv("ZIPLINE_MUSIC_DIR"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path beside = std::filesystem::path(base) / "music";
        SDL_free(base);
        if (HasPieces(beside)) return beside.string();
    }
    // An installed game keeps its rendered music with its assets.
    if (std::filesystem::path withAssets = std::filesystem::path(Paths::AssetsDir()) / "music";
        HasPieces(withAssets))
        return withAssets.string();
    return ZIPLINE_MUSIC_DIR;
}
}  // namespace

std::string RenderedMusic::Dir() {
    std::lock_guard lock(gDirMutex);
    if (gDir.empty()) gDir = SearchDir();
    return gDir;
}

void RenderedMusic::SetDir(const std::string& dir) {
    std::lock_guard lock(gDirMutex);
    gDir = dir;
}

std::optional<Synth::Buffer> RenderedMusic::Load(const std::string& name) {
    const std::string dir = Dir();
    if (dir.empty()) return std::nullopt;
    const std::string path = (std::filesystem::path(dir) / (name + ".ogg")).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        Log::Error("AUDIO: cannot decode ", path);
        return std::nullopt;
    }
    std::optional<Synth::Buffer> out;
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->rate != Synth::kRate || info->channels < 1) {
        Log::Error("AUDIO: ", path, " is not ", Synth::kRate, " Hz audio");
    } else {
        const ogg_int64_t total = ov_pcm_total(&vf, -1);
        Synth::Buffer b;
        if (total > 0) b.reserve(static_cast<size_t>(total));
        const int channels = info->channels;
        int section = 0;
        for (;;) {
            float** pcm = nullptr;
            const long got = ov_read_float(&vf, &pcm, 4096, &section);
            if (got == 0) break;
            if (got < 0) {
                // A damaged page: the decoder skips it; what was read stays.
                Log::Warning("AUDIO: ", path, " has a damaged stretch");
                continue;
            }
            for (long i = 0; i < got; ++i) {
                float v = 0;
                for (int c = 0; c < channels; ++c) v += pcm[c][i];
                b.push_back(v / static_cast<float>(channels));
            }
        }
        if (b.empty())
            Log::Error("AUDIO: ", path, " holds no sound");
        else
            out = std::move(b);
    }
    ov_clear(&vf);
    return out;
}

}  // namespace zr
