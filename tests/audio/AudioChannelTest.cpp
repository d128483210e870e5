// Playback channels without a device: what they play, how volume, pitch and stop shape the
// rendered output, and how the frame loop's virtual clock moves them.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "support/SceneFixture.h"

namespace zr {
namespace {

// A steady 1 kHz tone of the given length and amplitude.
AudioClipPtr Tone(float seconds, float amp = 0.5f, const std::string& name = "tone") {
    std::vector<float> s(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(2.0f * 3.14159265f * 1000.0f * i / 44100.0f);
    return std::make_shared<AudioClip>(name, std::move(s));
}

std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames));
    AudioMixer::Render(out.data(), frames);
    return out;
}

float Rms(const std::vector<float>& v, size_t from = 0) {
    double sq = 0;
    for (size_t i = from; i < v.size(); ++i) sq += v[i] * v[i];
    return v.size() > from ? static_cast<float>(std::sqrt(sq / static_cast<double>(v.size() - from))) : 0.0f;
}

float MaxStep(const std::vector<float>& v) {
    float m = 0;
    for (size_t i = 1; i < v.size(); ++i) m = std::max(m, std::fabs(v[i] - v[i - 1]));
    return m;
}

constexpr float kToneRms = 0.5f / 1.41421356f;

class AudioChannelTest : public test::SceneFixture {};

TEST_F(AudioChannelTest, OneShotScalesItsOwnSoundAndLeavesTheChannelVolume) {
    AudioChannel ch;
    ch.setVolume(0.8f);
    ASSERT_TRUE(ch.PlayOneShot(Tone(0.5f), 0.5f));
    EXPECT_FLOAT_EQ(ch.volume(), 0.8f);
    EXPECT_EQ(ch.clip(), nullptr);
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_EQ(ch.oneShotsPlaying(), 1);
    PlayRecord r = ch.lastPlayed();
    EXPECT_EQ(r.clip, "tone");
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
    EXPECT_FLOAT_EQ(r.scale, 0.5f);
    EXPECT_TRUE(r.oneShot);
    // 0.8 × 0.5 of the tone, once the first milliseconds have passed.
    EXPECT_NEAR(Rms(Render(4410), 441), 0.4f * kToneRms, 0.01f);
    EXPECT_FALSE(ch.PlayOneShot(nullptr));
}

TEST_F(AudioChannelTest, VolumeChangeAppliesAtOnceToWhatIsPlaying) {
    AudioChannel ch;
    ch.setClip(Tone(1.0f));
    ch.Play();
    ch.PlayOneShot(Tone(1.0f), 1.0f);
    EXPECT_NEAR(Rms(Render(2205), 441), 2 * kToneRms, 0.02f);
    ch.setVolume(0.25f);
    EXPECT_FLOAT_EQ(ch.volume(), 0.25f);
    std::vector<float> after = Render(2205);
    // Within 10 ms both the clip and the one-shot are at the new level, with no jump on the way.
    EXPECT_NEAR(Rms(after, 441), 0.25f * 2 * kToneRms, 0.01f);
    EXPECT_LT(MaxStep(after), 0.2f);
}

TEST_F(AudioChannelTest, PitchZeroHoldsTheClipStillAndSilentUntilItRises) {
    AudioChannel ch;
    ch.setClip(Tone(1.0f));
    ch.Play();
    Render(4410);
    const float at = ch.time();
    EXPECT_NEAR(at, 0.1f, 0.001f);
    ch.setPitch(0.0f);
    Render(441);  // the fade to silence
    EXPECT_LT(Rms(Render(8820)), 1e-4f);
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_NEAR(ch.time(), at, 1e-6f);
    ch.setPitch(1.0f);
    EXPECT_NEAR(Rms(Render(4410), 441), kToneRms, 0.01f);
    EXPECT_NEAR(ch.time(), at + 0.1f, 0.001f);
}

TEST_F(AudioChannelTest, PitchSetsTheRateOfPlay) {
    AudioChannel ch;
    ch.setClip(Tone(1.0f));
    ch.setPitch(2.0f);
    ch.Play();
    Render(4410);
    EXPECT_NEAR(ch.time(), 0.2f, 0.001f);
    Render(17640);
    EXPECT_FALSE(ch.isPlaying());  // a 1 s clip at double speed is over after 0.5 s
}

TEST_F(AudioChannelTest, OnceEndsAndLoopWrapsAround) {
    AudioChannel once, looping;
    once.setClip(Tone(0.2f));
    looping.setClip(Tone(0.2f));
    looping.setLoop(true);
    once.Play();
    looping.Play();
    Render(13230);  // 0.3 s
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.time(), 0.1f, 0.001f);
    EXPECT_TRUE(looping.lastPlayed().loop);
}

TEST_F(AudioChannelTest, StopEndsTheClipAndItsOneShotsWithoutAClick) {
    AudioChannel ch;
    ch.setClip(Tone(1.0f, 0.9f));
    ch.setLoop(true);
    ch.Play();
    ch.PlayOneShot(Tone(1.0f, 0.05f));
    Render(1000);
    ch.Stop();
    EXPECT_FALSE(ch.isPlaying());
    EXPECT_EQ(ch.oneShotsPlaying(), 0);
    std::vector<float> tail = Render(2205);
    EXPECT_LT(MaxStep(tail), 0.2f);
    EXPECT_LT(Rms(std::vector<float>(tail.begin() + 882, tail.end())), 1e-5f);
    // The clip stays set: Play starts it again from the beginning.
    ch.Play();
    EXPECT_TRUE(ch.isPlaying());
    EXPECT_FLOAT_EQ(ch.time(), 0.0f);
}

TEST_F(AudioChannelTest, SettingsAreClampedAndNaNRefused) {
    struct Case {
        float in, volume, pitch;
    } cases[] = {{-1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, {2.0f, 1.0f, 2.0f}, {9.0f, 1.0f, 3.0f}};
    for (const Case& c : cases) {
        AudioChannel ch;
        ch.setVolume(c.in);
        ch.setPitch(c.in);
        EXPECT_FLOAT_EQ(ch.volume(), c.volume) << c.in;
        EXPECT_FLOAT_EQ(ch.pitch(), c.pitch) << c.in;
    }
    AudioChannel ch;
    ch.setVolume(0.3f);
    LogCapture log;
    ch.setVolume(std::nanf(""));
    ch.setPitch(std::nanf(""));
    EXPECT_FLOAT_EQ(ch.volume(), 0.3f);
    EXPECT_FLOAT_EQ(ch.pitch(), 1.0f);
    EXPECT_TRUE(log.contains("AUDIO:"));
}

TEST_F(AudioChannelTest, ChannelsSumAndTheMixStaysInRange) {
    AudioChannel a, b, c;
    for (AudioChannel* ch : {&a, &b, &c}) {
        ch->setClip(Tone(0.5f, 0.9f));
        ch->Play();
    }
    std::vector<float> out = Render(4410);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.99f);  // three loud tones in phase do reach the limit
}

TEST_F(AudioChannelTest, SourcePlaysOnTheVirtualClockAndStopsWhenDeactivated) {
    GameObject* go = GameObject::Create("Music");
    auto* src = go->AddComponent<AudioSource>();
    src->Play(Tone(0.5f), false);
    EXPECT_TRUE(src->isPlaying());
    Frames(15);  // 0.25 s
    EXPECT_NEAR(src->time(), 0.25f, 0.002f);
    Frames(18);
    EXPECT_FALSE(src->isPlaying());
    // The clock moves voices on at their pitch and wraps loops, as the mix would.
    src->setLoop(true);
    src->setPitch(2.0f);
    src->Play();
    Frames(21);  // 0.35 s at double speed: 0.7 s into a 0.5 s loop
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.2f, 0.002f);
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    // An inactive source plays nothing.
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioChannelTest, SourceLoadsFromDataWithLibraryClips) {
    const char* good = R"({"name": "Sfx", "components": [
        {"type": "AudioSource", "clip": "button", "volume": 0.4, "pitch": 1.5, "loop": true}]})";
    auto tree = PrefabLoader::FromText(good, "good.json");
    ASSERT_TRUE(tree);
    GameObject* go = World::AddRoot(std::move(tree));
    auto* src = go->GetComponent<AudioSource>();
    ASSERT_TRUE(src && src->clip());
    EXPECT_EQ(src->clip()->name(), "button");
    EXPECT_FLOAT_EQ(src->channel().volume(), 0.4f);
    EXPECT_FLOAT_EQ(src->channel().pitch(), 1.5f);
    EXPECT_TRUE(src->channel().loop());

    const char* bad = R"({"name": "Sfx", "components": [{"type": "AudioSource", "clip": "no-such-clip"}]})";
    std::vector<std::string> errors;
    EXPECT_FALSE(PrefabLoader::FromText(bad, "bad.json", &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("no-such-clip"), std::string::npos);
}

}  // namespace
}  // namespace zr
