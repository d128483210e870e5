// The synthesiser's contracts: clean-up of every clip, WAV files, the library's lazy and
// repeatable synthesis, and the music's score (in key, ends at home, loops without a seam).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/MusicComposer.h"
#include "engine/audio/ScoreRenderer.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"

namespace zr {
namespace {

// Each signal breaks a different promise: the first is centred on 0.3, the second peaks at 3, and
// the third starts at full level, at -0.6, with a mean near 0.1.
TEST(SynthTest, FinishRemovesOffsetSilencesTheEndsAndSetsThePeak) {
    struct Case {
        const char* what;
        std::function<float(size_t)> signal;
    } cases[] = {
        {"offset tone", [](size_t i) { return 0.3f + 0.2f * std::sin(0.05f * static_cast<float>(i)); }},
        {"too loud", [](size_t i) { return 3.0f * std::sin(0.01f * static_cast<float>(i)); }},
        {"square from the first sample", [](size_t i) { return (i / 300) % 2 ? 0.8f : -0.6f; }},
    };
    for (const Case& c : cases) {
        Synth::Buffer b(22050);
        for (size_t i = 0; i < b.size(); ++i) b[i] = c.signal(i);
        Synth::Finish(b, 0.7f, 3.0f, 10.0f);
        // Summed in double, so that rounding over 22050 samples does not blur a mean that must
        // stay below 0.0001.
        double sum = 0;
        float peak = 0;
        for (float v : b) {
            sum += v;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_LT(std::fabs(sum / static_cast<double>(b.size())), 1e-4) << c.what;
        EXPECT_NEAR(peak, 0.7f, 1e-5f) << c.what;
        // The first sample must be exactly zero, while the last may miss it by a rounding error.
        EXPECT_EQ(b.front(), 0.0f) << c.what;
        EXPECT_LT(std::fabs(b.back()), 1e-6f) << c.what;
    }
}

TEST(SynthTest, WavFilesRoundTripAndBadFilesAreReported) {
    const std::string dir = Paths::MakeTempDir("zipline-wav");
    std::vector<float> s(1000);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.9f * std::sin(0.02f * static_cast<float>(i));
    // A rate other than the usual 44100 shows that it is read back from the file and not assumed.
    AudioClip clip("wave", s, 22050);
    ASSERT_TRUE(clip.WriteWav(dir + "/wave.wav"));
    AudioClipPtr back = AudioClip::LoadWav(dir + "/wave.wav", "back");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frequency(), 22050);
    ASSERT_EQ(back->samples(), 1000);
    // For example, 0.9 is stored as 29490 and read back as 0.89996, about 0.00004 off, where 2 /
    // 32768 allows 0.00006.
    for (size_t i = 0; i < s.size();
         ++i)  // 16-bit rounding, and SDL reads 16-bit as n / 32768 where we write x * 32767.
        ASSERT_NEAR(back->data()[i], s[i], 2.0f / 32768.0f) << i;

    // It opens with the right four letters, so the loader has to notice that the rest is no WAV
    // file.
    std::FILE* f = std::fopen((dir + "/broken.wav").c_str(), "wb");
    std::fputs("RIFF not really", f);
    std::fclose(f);
    Log::SetQuiet(true);
    // The capture still receives lines while the log is quiet, which the two checks at the end
    // rely on.
    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadWav(dir + "/broken.wav", "broken"));
    EXPECT_FALSE(AudioClip::LoadWav(dir + "/missing.wav", "missing"));
    EXPECT_FALSE(clip.WriteWav(dir + "/no/such/dir/x.wav"));
    Log::SetQuiet(false);
    EXPECT_TRUE(log.contains("AUDIO: cannot read"));
    EXPECT_TRUE(log.contains("AUDIO: cannot write"));
}

TEST(SynthTest, LibraryMakesClipsOnFirstUseAndTheSameEveryTime) {
    ClipLibrary::ResetForTests();
    AudioClipPtr glass = ClipLibrary::Find("breakGlass_1");
    ASSERT_TRUE(glass);
    // Find only hands out the clip; the call to data() below is what makes the samples.
    EXPECT_FALSE(glass->ready());
    // A copy, to compare with the clip made after the library is reset.
    std::vector<float> first = glass->data();
    EXPECT_TRUE(glass->ready());

    // Without this reset the next lookup could return the clip already made, and the test would
    // compare it with itself.
    ClipLibrary::ResetForTests();
    EXPECT_EQ(ClipLibrary::Find("breakGlass_1")->data(), first);
    EXPECT_NE(ClipLibrary::Find("breakGlass_0")->data(), first);

    Log::SetQuiet(true);
    LogCapture log;
    EXPECT_FALSE(ClipLibrary::Find("nothing"));
    EXPECT_FALSE(ClipLibrary::Get("nothing"));
    Log::SetQuiet(false);
    EXPECT_TRUE(log.contains("AUDIO: no clip named \"nothing\""));

    // A recipe added later replaces the built-in one of that name.
    ClipLibrary::Add(
        "button", 0.01f, [] { return Synth::Buffer(441, 0.25f); }, ClipLibrary::Finish{0.5f, 1.0f, 1.0f});
    // The declared 0.01 s at 44100 samples a second gives 441, the same number as the recipe
    // returns.
    EXPECT_EQ(ClipLibrary::Find("button")->samples(), 441);
    EXPECT_EQ(ClipLibrary::Find("button")->data().size(), 441u);
    // The library is shared by the whole process, so the replaced button must not reach later
    // tests.
    ClipLibrary::ResetForTests();
}

TEST(SynthTest, ScoreSoundsTheSameOnAnyNumberOfThreads) {
    using I = ScoreRenderer::Instrument;
    // The sixty events cycle through three instruments, and each carries its own fixed seed from 1
    // to 60, so both renders start from the same list.
    std::vector<ScoreRenderer::Event> events;
    uint32_t seed = 1;
    for (int k = 0; k < 60; ++k)
        events.push_back({k % 3 == 0 ? I::Pluck : (k % 3 == 1 ? I::Marimba : I::Hat), 0, 0.1f * k, 0.2f,
                          220.0f + 10.0f * k, 0.3f, k % 3 == 2 ? 0.03f : 0.4f, seed++});
    Synth::Buffer one = Synth::Make(8.0f), many = Synth::Make(8.0f);
    // The last argument is the number of threads. Each render has its own buffer, so nothing of
    // the first can reach the second.
    ScoreRenderer::Render(events, 0, one, 1);
    ScoreRenderer::Render(events, 0, many, 8);
    // Equality is exact on purpose. Float addition depends on its order, so adding up the parts in
    // whatever order threads finish could change the last bits.
    EXPECT_EQ(one, many);
    // Two silent buffers would be equal as well, so the result must also contain sound.
    float peak = 0;
    for (float v : one) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f);
}

TEST(SynthTest, EveryPieceStaysInItsKeyAndEndsOnItsTonic) {
    // Melodies are stored as distances from their tonic, so the same tune moved to another key
    // counts as a duplicate.
    std::set<std::vector<int>> melodies;
    for (int piece = 0; piece < MusicComposer::kPieces; ++piece) {
        std::vector<MusicComposer::Note> notes = MusicComposer::Melody(piece);
        // This has to stop the test early, since back() on an empty list is undefined.
        ASSERT_GT(notes.size(), 40u) << piece;
        // The last note is the tonic; its pitch class names the key.
        const int tonic = notes.back().midi;
        // Semitones of the major scale above its tonic.
        const std::set<int> scale = {0, 2, 4, 5, 7, 9, 11};
        std::vector<int> pitches;
        for (const auto& n : notes) {
            // In C++ the remainder of a negative number is negative, hence the second step: a note
            // 5 below the tonic gives -5, then 7, which is in the scale.
            EXPECT_TRUE(scale.count(((n.midi - tonic) % 12 + 12) % 12))
                << "piece " << piece << " note " << n.midi;
            // The range runs from a fourth plus a whole tone, 7 semitones, below the tonic to an
            // octave and a whole tone above it.
            EXPECT_GE(n.midi, tonic - 7) << piece;
            EXPECT_LE(n.midi, tonic + 14) << piece;
            pitches.push_back(n.midi - tonic);
        }
        melodies.insert(pitches);
        // Notes never overlap: one melodic line.
        for (size_t i = 1; i < notes.size(); ++i)
            EXPECT_LE(notes[i - 1].beat + notes[i - 1].len, notes[i].beat + 1e-4f) << piece << " note " << i;
    }
    // The set drops duplicates, so a full count means that no two pieces share a melody.
    EXPECT_EQ(melodies.size(), static_cast<size_t>(MusicComposer::kPieces));
}

TEST(SynthTest, DanceGrooveIsFourBarsThatLoopWithoutASeam) {
    AudioClipPtr dance = ClipLibrary::Find("dance");
    ASSERT_TRUE(dance);
    const auto& d = dance->data();
    // Four bars of four beats at 124 beats a minute last 16 x 60 / 124 = 7.742 s.
    EXPECT_NEAR(dance->length(), 16 * 60.0f / 124.0f, 0.001f);
    // Across the seam the wave moves no more than it does anywhere inside the loop.
    float biggest = 0;
    for (size_t i = 1; i < d.size(); ++i) biggest = std::max(biggest, std::fabs(d[i] - d[i - 1]));
    // When the loop wraps, the last sample is followed by the first, so their difference is the
    // step heard at the seam. The fixed limit below is needed too, because one sharp drum hit
    // could make the biggest inner step large.
    EXPECT_LE(std::fabs(d.front() - d.back()), biggest);
    EXPECT_LT(std::fabs(d.front() - d.back()), 0.05f);
}

}  // namespace
}  // namespace zr
