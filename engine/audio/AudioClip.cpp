/*
 * Holds a sound's mono samples, either given outright or made by a generator on first use, and
 * moves them to and from WAV files. Whatever needs samples goes through data(), whose once-flag
 * makes the first caller run the generator while callers on other threads wait for it to finish.
 * PrepareAsync() only hands the clip to ClipLibrary's workers, which end up in the same data()
 * call. The field reader at the end turns a clip name in a data file into the library's shared
 * clip.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/audio/ClipLibrary.h"
#include "engine/base/Log.h"

namespace zr {

namespace {
// Keeps the rate above zero, since length() divides by it.
int ClampRate(int rate) {
    return std::clamp(rate, 1000, 192000);
}

// Shifts put the low byte first, so the file is little-endian whatever the host's byte order.
void PutU32(std::FILE* f, uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void PutU16(std::FILE* f, uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int rate)
    : name_(std::move(name)), rate_(ClampRate(rate)), samples_(std::move(samples)) {
    // Spends the once-flag, so data() returns these samples as they were given; its length and NaN
    // handling applies to generated clips only.
    std::call_once(made_, [] {});
    ready_ = true;
}

// Any negative frames becomes -1, meaning undeclared, while 0 is a real length that cuts the
// output to nothing.
AudioClip::AudioClip(std::string name, Generator generator, int rate, int frames)
    : name_(std::move(name)),
      rate_(ClampRate(rate)),
      frames_(std::max(-1, frames)),
      generator_(std::move(generator)) {}

const std::vector<float>& AudioClip::data() const {
    std::call_once(made_, [this] {
        if (generator_) samples_ = generator_();
        // Dropping the generator frees whatever it captured, as it cannot run again.
        generator_ = nullptr;
        // The declared length is what playback has counted on: hold the samples to it.
        if (frames_ >= 0 && samples_.size() != static_cast<size_t>(frames_)) {
            Log::Warning("AUDIO: ", name_, " made ", samples_.size(), " samples, not the ", frames_,
                         " declared");
            samples_.resize(static_cast<size_t>(frames_), 0.0f);
        }
        // A generator that went wrong must not feed NaN into the mixer.
        for (float& s : samples_)
            if (!std::isfinite(s)) s = 0.0f;
        // Set last, so a thread that sees ready() return true finds the samples already cut,
        // padded and cleaned.
        ready_ = true;
    });
    return samples_;
}

bool AudioClip::ready() const {
    return ready_;
}

void AudioClip::PrepareAsync() const {
    // The exchange lets one caller through, so a clip is queued at most once however often the
    // frame loop asks. A clip not owned by a shared_ptr queues nothing, and its samples are made
    // when data() is first called.
    if (ready_ || requested_.exchange(true)) return;
    // Only a shared clip can be handed to a worker (it must outlive the job).
    if (auto self = weak_from_this().lock()) ClipLibrary::MakeInBackground(std::move(self));
}

AudioClip::Stats AudioClip::Measure() const {
    const auto& d = data();
    Stats s;
    // An empty clip reports all zeros; going on would divide by its size.
    if (d.empty()) return s;
    double sum = 0, sq = 0;
    for (float v : d) {
        s.peak = std::max(s.peak, std::fabs(v));
        sum += v;
        sq += static_cast<double>(v) * v;
    }
    s.mean = static_cast<float>(sum / static_cast<double>(d.size()));
    s.rms = static_cast<float>(std::sqrt(sq / static_cast<double>(d.size())));
    // Two milliseconds of samples: at 44100 Hz, 44100 / 500 = 88. A shorter clip is scanned whole
    // from both ends.
    size_t edge = std::min(d.size(), static_cast<size_t>(rate_ / 500));
    for (size_t i = 0; i < edge; ++i) {
        s.edgeIn = std::max(s.edgeIn, std::fabs(d[i]));
        s.edgeOut = std::max(s.edgeOut, std::fabs(d[d.size() - 1 - i]));
    }
    return s;
}

bool AudioClip::WriteWav(const std::string& path) const {
    const auto& d = data();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("AUDIO: cannot write ", path);
        return false;
    }
    const uint32_t bytes = static_cast<uint32_t>(d.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36. 100 samples give 200 data bytes and a size of 236.
    PutU32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutU32(f, 16);
    PutU16(f, 1);  // PCM
    PutU16(f, 1);  // mono
    PutU32(f, static_cast<uint32_t>(rate_));
    PutU32(f, static_cast<uint32_t>(rate_) * 2);
    PutU16(f, 2);
    PutU16(f, 16);
    std::fwrite("data", 1, 4, f);
    PutU32(f, bytes);
    std::vector<unsigned char> pcm(d.size() * 2);
    for (size_t i = 0; i < d.size(); ++i) {
        // Clamping comes before the cast because a louder sample would wrap to the opposite sign.
        // 0.5 becomes 16383.5, rounds to 16384 and is stored as bytes 0x00 0x40.
        long v = std::lround(std::clamp(d[i], -1.0f, 1.0f) * 32767.0f);
        auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
        pcm[2 * i] = static_cast<unsigned char>(u);
        pcm[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    bool ok = std::fwrite(pcm.data(), 1, pcm.size(), f) == pcm.size();
    // fclose stands first so the file is closed even after a failed write; it also flushes, so a
    // full disk may only show here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Log::Error("AUDIO: failed writing ", path);
    return ok;
}

AudioClipPtr AudioClip::LoadWav(const std::string& path, const std::string& name) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
        Log::Error("AUDIO: cannot read ", path, ": ", SDL_GetError());
        return nullptr;
    }
    // Let SDL convert whatever the file holds into mono float at the file's rate.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, spec.freq) < 0) {
        Log::Error("AUDIO: unsupported WAV format in ", path, ": ", SDL_GetError());
        SDL_FreeWAV(buf);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::copy(buf, buf + len, work.begin());
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("AUDIO: cannot convert ", path, ": ", SDL_GetError());
        return nullptr;
    }
    // Without a conversion len_cvt does not apply, and the input length is already the output
    // length.
    int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
    std::vector<float> samples(static_cast<size_t>(outBytes) / sizeof(float));
    std::copy_n(work.data(), samples.size() * sizeof(float), reinterpret_cast<Uint8*>(samples.data()));
    return std::make_shared<AudioClip>(name, std::move(samples), spec.freq);
}

bool FieldTraits<AudioClipPtr>::Read(AudioClipPtr& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.error("expected a clip name, found " + j.dump());
        return false;
    }
    // Find makes no samples, so loading a scene does not run generators. On an unknown name v
    // keeps its old value.
    AudioClipPtr clip = ClipLibrary::Find(j.get<std::string>());
    if (!clip) {
        ctx.error("AUDIO: unknown clip \"" + j.get<std::string>() + "\"");
        return false;
    }
    v = std::move(clip);
    return true;
}

}  // namespace zr
