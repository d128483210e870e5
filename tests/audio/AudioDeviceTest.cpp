// The device path end to end: SDL's file-writing audio driver stands in for a sound card, so
// the samples our callback hands to SDL can be read back from disk.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/Paths.h"

namespace zr {
namespace {

TEST(AudioDeviceTest, PlaysThroughTheDeviceHookAndFallsBackWithoutOne) {
    const std::string file = Paths::MakeTempDir("zipline-audio") + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_TRUE(AudioMixer::OpenDevice());
    EXPECT_TRUE(AudioMixer::DeviceOpen());

    std::vector<float> s(22050);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * i / 44100.0f);
    AudioChannel ch;
    ch.setClip(std::make_shared<AudioClip>("a440", std::move(s)));
    ch.Play();
    // The device, not the frame loop, moves the clip on.
    auto start = std::chrono::steady_clock::now();
    while (ch.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(350));

    // A clip made on demand: its samples come from a worker thread, never the caller's, and the
    // voice waits for them, so the whole clip is heard.
    std::thread::id madeOn;
    auto gen = [&madeOn] {
        madeOn = std::this_thread::get_id();
        return std::vector<float>(4410, -0.75f);
    };
    auto made = std::make_shared<AudioClip>("made", AudioClip::Generator(gen), 44100, 4410);
    ch.setClip(made);
    ch.Play();
    start = std::chrono::steady_clock::now();
    while (ch.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(made->ready());
    EXPECT_NE(madeOn, std::this_thread::get_id());
    AudioMixer::CloseDevice();
    EXPECT_FALSE(AudioMixer::DeviceOpen());

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 22050u * 2 * sizeof(float));
    const float* f = reinterpret_cast<const float*>(bytes.data());
    float peak = 0, low = 0;
    size_t lowRun = 0, run = 0;
    for (size_t i = 0; i < bytes.size() / sizeof(float); ++i) {
        peak = std::max(peak, f[i]);
        low = std::min(low, f[i]);
        run = f[i] < -0.7f ? run + 1 : 0;
        lowRun = std::max(lowRun, run);
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_NEAR(low, -0.75f, 0.01f);
    // All of its 0.1 s (stereo frames, a little lost to the fades at either end).
    EXPECT_GE(lowRun, 2u * 4000u);

    // No device to be had: playback stays virtual and says why.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioMixer::OpenDevice());
    EXPECT_EQ(AudioMixer::OutputRate(), AudioMixer::kVirtualRate);
}

}  // namespace
}  // namespace zr
