#include "engine/audio/AudioMixer.h"

#include <SDL.h>
#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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
    SDL_AudioDeviceID device = 0;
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

// SDL's audio callback: our whole mix, on the device thread, in the device's format.
void DeviceHook(void*, Uint8* stream, int len) {
    MixerState& s = S();
    const int bytesPerSample = s.format == AUDIO_S16SYS ? 2 : 4;
    const int frames = len / (bytesPerSample * s.outChannels);
    if (static_cast<int>(s.deviceScratch.size()) < frames)
        s.deviceScratch.resize(static_cast<size_t>(frames));
    {
        std::lock_guard lock(s.mutex);
        std::fill_n(s.deviceScratch.data(), frames, 0.0f);
        for (AudioChannel* c : s.channels) c->MixLocked(s.deviceScratch.data(), frames, s.rate, false);
        for (int i = 0; i < frames; ++i)
            s.deviceScratch[static_cast<size_t>(i)] =
                std::clamp(s.deviceScratch[static_cast<size_t>(i)], -1.0f, 1.0f);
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

// Whether a sound output can be there at all: a sound server's socket or an ALSA playback
// device. Asking SDL on a machine with neither costs a tenth of a second of timeouts and library
// loading; these few file checks cost microseconds. A driver named in SDL_AUDIODRIVER is tried.
bool SoundOutputLikely() {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    std::string runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        runtime = dir;
    else
        runtime = "/run/user/" + std::to_string(getuid());
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
        if (access((runtime + socket).c_str(), F_OK) == 0) return true;
    glob_t found{};
    const bool alsa = glob("/dev/snd/pcmC*D*p", GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return alsa;
}

bool AudioMixer::OpenDevice() {
    MixerState& s = S();
    if (s.deviceOpen) return true;
    // Probed once per run: a machine without sound stays silent without asking again.
    static const bool likely = SoundOutputLikely();
    if (!likely) {
        Log::Info("AUDIO: no sound server or playback device found; playing silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("AUDIO: no sound system: ", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kVirtualRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = DeviceHook;
    // SDL converts to whatever the device wants; only the rate may change (we resample ourselves).
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Log::Error("AUDIO: cannot open the sound device: ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const int rate = have.freq, channels = have.channels;
    const Uint16 format = have.format;
    if ((format != AUDIO_F32SYS && format != AUDIO_S16SYS) || channels < 1 || rate < 8000) {
        Log::Error("AUDIO: unusable device format (", format, ", ", channels, " channels, ", rate, " Hz)");
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        std::lock_guard lock(s.mutex);
        s.rate = rate;
        s.format = format;
        s.outChannels = channels;
        s.deviceOpen = true;
        s.device = device;
    }
    SDL_PauseAudioDevice(device, 0);
    Log::Info("AUDIO: device open at ", rate, " Hz, ", channels, " channels");
    return true;
}

void AudioMixer::CloseDevice() {
    MixerState& s = S();
    if (!s.deviceOpen) return;
    SDL_CloseAudioDevice(s.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(s.mutex);
    s.deviceOpen = false;
    s.device = 0;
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
