#pragma once
// Sums every live channel into the output. With a sound device open (SDL's audio callback: we
// mix and resample for pitch ourselves) the device pulls samples on its thread. Without one (headless runs,
// tests) the frame loop advances the channels by each frame's real time, so playback state moves exactly as
// it would on a device.

#include <mutex>
#include <vector>

namespace zr {

class AudioChannel;

class AudioMixer {
public:
    static constexpr int kVirtualRate = 44100;

    // Opens the default sound device through SDL; false (logged, and playback stays
    // virtual) when there is none. Never call it in headless runs.
    static bool OpenDevice();
    static void CloseDevice();
    static bool DeviceOpen();
    // The output sample rate in Hz (the device's, or kVirtualRate).
    static int OutputRate();

    // Adds frames of every channel's mono output at OutputRate() into out (zeroed first), clamped
    // to -1..1. The device thread and the virtual clock call it; tests may call it directly.
    static void Render(float* out, int frames);

    // Tests: keep a copy of the virtual output from now on, and take it (clearing the copy).
    static void StartCapture();
    static std::vector<float> TakeCapture();

    // ---- Channel side.
    static std::mutex& Mutex();
    static void Attach(AudioChannel* channel);
    static void Detach(AudioChannel* channel);
};

}  // namespace zr
