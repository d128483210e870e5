// The device path end to end: SDL's file-writing audio driver stands in for a sound card, so
// the samples our hook hands to SDL_mixer can be read back from disk.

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
    AudioMixer::CloseDevice();
    EXPECT_FALSE(AudioMixer::DeviceOpen());

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 22050u * 2 * sizeof(float));
    const float* f = reinterpret_cast<const float*>(bytes.data());
    float peak = 0;
    for (size_t i = 0; i < bytes.size() / sizeof(float); ++i) peak = std::max(peak, std::fabs(f[i]));
    EXPECT_NEAR(peak, 0.5f, 0.01f);

    // No device to be had: playback stays virtual and says why.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioMixer::OpenDevice());
    EXPECT_EQ(AudioMixer::OutputRate(), AudioMixer::kVirtualRate);
}

}  // namespace
}  // namespace zr
