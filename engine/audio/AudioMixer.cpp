#include "engine/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioChannel.h"
#include "engine/base/Log.h"
#include "engine/scene/FrameLoop.h"
#include "engine/time/Time.h"

namespace zr {

namespace {
struct MixerState {
    std::mutex mutex;
    std::vector<AudioChannel*> channels;
    bool deviceOpen = false;
    int rate = AudioMixer::kVirtualRate;
    Uint16 format = AUDIO_F32SYS;
    int outChannels = 2;
    std::vector<float> deviceScratch;  // device thread only
    bool capturing = false;
    std::vector<float> capture;
    int hook = 0;
    double virtualFrames = 0;  // fraction of a sample carried between frames
    std::vector<float> virtualScratch;
};

// Never destroyed: channels held by static objects may detach during exit.
MixerState& S() {
    static MixerState* s = new MixerState;
    return *s;
}

// Mixes with the lock held (the caller takes it).
void RenderLocked(MixerState& s, float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (AudioChannel* c : s.channels) c->MixLocked(out, frames, s.rate);
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (s.capturing) s.capture.insert(s.capture.end(), out, out + frames);
}

// SDL_mixer's music hook: our whole mix, on the device thread, in the device's format.
void DeviceHook(void*, Uint8* stream, int len) {
    MixerState& s = S();
    const int bytesPerSample = s.format == AUDIO_S16SYS ? 2 : 4;
    const int frames = len / (bytesPerSample * s.outChannels);
    if (static_cast<int>(s.deviceScratch.size()) < frames)
        s.deviceScratch.resize(static_cast<size_t>(frames));
    {
        std::lock_guard lock(s.mutex);
        RenderLocked(s, s.deviceScratch.data(), frames);
    }
    if (s.format == AUDIO_S16SYS) {
        auto* out = reinterpret_cast<Sint16*>(stream);
        for (int i = 0; i < frames; ++i) {
            auto v = static_cast<Sint16>(std::lround(s.deviceScratch[static_cast<size_t>(i)] * 32767.0f));
            for (int c = 0; c < s.outChannels; ++c) *out++ = v;
        }
    } else {
        auto* out = reinterpret_cast<float*>(stream);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < s.outChannels; ++c) *out++ = s.deviceScratch[static_cast<size_t>(i)];
    }
}

// Without a device, each frame's real time moves every channel on as the device would.
void VirtualAdvance() {
    MixerState& s = S();
    if (s.deviceOpen) return;
    s.virtualFrames += Time::unscaledDeltaTime() * static_cast<double>(s.rate);
    int frames = static_cast<int>(s.virtualFrames);
    if (frames <= 0) return;
    s.virtualFrames -= frames;
    std::lock_guard lock(s.mutex);
    // Nobody listens: the channels only move on, unless a capture wants the samples.
    if (!s.capturing) {
        for (AudioChannel* c : s.channels) c->AdvanceLocked(frames, s.rate);
        return;
    }
    if (static_cast<int>(s.virtualScratch.size()) < frames)
        s.virtualScratch.resize(static_cast<size_t>(frames));
    RenderLocked(s, s.virtualScratch.data(), frames);
}
}  // namespace

bool AudioMixer::OpenDevice() {
    MixerState& s = S();
    if (s.deviceOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("AUDIO: no sound system: ", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kVirtualRate, AUDIO_F32SYS, 2, 1024) != 0) {
        Log::Error("AUDIO: cannot open the sound device: ", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if ((format != AUDIO_F32SYS && format != AUDIO_S16SYS) || channels < 1 || rate < 8000) {
        Log::Error("AUDIO: unusable device format (", format, ", ", channels, " channels, ", rate, " Hz)");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard lock(s.mutex);
        s.rate = rate;
        s.format = format;
        s.outChannels = channels;
        s.deviceOpen = true;
    }
    Mix_HookMusic(DeviceHook, nullptr);
    Log::Info("AUDIO: device open at ", rate, " Hz, ", channels, " channels");
    return true;
}

void AudioMixer::CloseDevice() {
    MixerState& s = S();
    if (!s.deviceOpen) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(s.mutex);
    s.deviceOpen = false;
    s.rate = kVirtualRate;
    s.virtualFrames = 0;
}

bool AudioMixer::DeviceOpen() {
    return S().deviceOpen;
}

int AudioMixer::OutputRate() {
    std::lock_guard lock(S().mutex);
    return S().rate;
}

void AudioMixer::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard lock(S().mutex);
    RenderLocked(S(), out, frames);
}

void AudioMixer::StartCapture() {
    std::lock_guard lock(S().mutex);
    S().capturing = true;
    S().capture.clear();
}

std::vector<float> AudioMixer::TakeCapture() {
    std::lock_guard lock(S().mutex);
    std::vector<float> out;
    out.swap(S().capture);
    return out;
}

std::mutex& AudioMixer::Mutex() {
    return S().mutex;
}

void AudioMixer::Attach(AudioChannel* channel) {
    MixerState& s = S();
    // Channels are made on the frame loop's thread, so the hook is added from there too.
    if (s.hook == 0) s.hook = FrameLoop::AddHook(FrameLoop::Stage::EndOfFrame, VirtualAdvance);
    std::lock_guard lock(s.mutex);
    s.channels.push_back(channel);
}

void AudioMixer::Detach(AudioChannel* channel) {
    std::lock_guard lock(S().mutex);
    std::erase(S().channels, channel);
}

}  // namespace zr
