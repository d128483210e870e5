// The music as written and as played: every piece's General MIDI form has its parts and stays in
// range; what plays is the build's rendering when there is one, and our own synthesiser's
// performance of the same composition when there is none or it is damaged.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/MusicComposer.h"
#include "engine/audio/RenderedMusic.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "support/GameProcess.h"

namespace zr {
namespace {

// Each test chooses where the rendered music is looked for, and leaves the library fresh.
class MusicTest : public ::testing::Test {
protected:
    void TearDown() override {
        RenderedMusic::SetDir("");
        ClipLibrary::ResetForTests();
    }
};

TEST_F(MusicTest, EveryScoreHasItsPartsAndStaysInRange) {
    const std::vector<std::string> pieces = MusicComposer::ScoredPieces();
    ASSERT_EQ(pieces.size(), static_cast<size_t>(MusicComposer::kPieces) + 3);
    for (const std::string& name : pieces) {
        const MidiScore score = MusicComposer::Score(name);
        EXPECT_EQ(score.name, name);
        // The score is as long as the clip the game declares for it.
        AudioClipPtr clip = ClipLibrary::Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_NEAR(score.seconds, clip->length(), 0.001f) << name;
        EXPECT_EQ(score.loop, name == "dance") << name;

        std::set<int> declared;
        for (const auto& c : score.channels) {
            EXPECT_TRUE(c.program >= 0 && c.program < 128) << name << " channel " << c.channel;
            EXPECT_TRUE(c.volume > 0 && c.volume < 128) << name;
            declared.insert(c.channel);
        }
        std::map<int, int> notesPerChannel;
        for (const auto& n : score.notes) {
            EXPECT_TRUE(declared.count(n.channel)) << name << ": a note on an unset channel " << n.channel;
            EXPECT_TRUE(n.key >= 0 && n.key < 128) << name;
            EXPECT_TRUE(n.velocity >= 1 && n.velocity < 128) << name;
            EXPECT_GE(n.at, 0.0f) << name;
            EXPECT_GT(n.len, 0.0f) << name;
            // Everything starts inside the clip; a loop's notes may ring over its seam.
            EXPECT_LT(n.at, score.seconds) << name;
            ++notesPerChannel[n.channel];
        }
        // A background piece has a melody, harmony (accompaniment and held chords), bass and drums.
        if (name.rfind("bg_", 0) == 0) {
            for (int channel : {0, 1, 2, 3, MidiScore::kDrums})
                EXPECT_GT(notesPerChannel[channel], 8) << name << " channel " << channel;
        }
    }
    EXPECT_TRUE(MusicComposer::Score("no such piece").name.empty());
}

TEST_F(MusicTest, WithoutARenderingEachPiecePlaysOnOurOwnSynthesiser) {
    const std::string dir = Paths::MakeTempDir("zipline-music");
    // A damaged file is reported and treated as missing.
    std::ofstream(dir + "/bg_1.ogg") << "OggS but not really";
    RenderedMusic::SetDir(dir);
    ClipLibrary::ResetForTests();
    Log::SetQuiet(true);
    LogCapture log;
    EXPECT_FALSE(RenderedMusic::Load("bg_0"));
    EXPECT_FALSE(RenderedMusic::Load("bg_1"));
    EXPECT_TRUE(log.contains("AUDIO: cannot decode")) << log.text();

    for (int piece : {0, 1}) {
        const std::string name = "bg_" + std::to_string(piece);
        const std::vector<float>& played = ClipLibrary::Find(name)->data();
        // Exactly the composition on our synthesiser, finished as the clip is.
        Synth::Buffer expected = MusicComposer::Render(piece);
        Synth::Finish(expected, 0.6f, 5.0f, 400.0f);
        EXPECT_EQ(played, expected) << name;
        EXPECT_TRUE(log.contains("AUDIO: no rendered " + name)) << log.text();
    }
    // The jingles fall back to their own recipes, at their declared lengths.
    for (const char* jingle : {"winSFX", "gameOver"}) {
        AudioClipPtr clip = ClipLibrary::Find(jingle);
        EXPECT_GT(clip->Measure().rms, 0.02f) << jingle;
        EXPECT_EQ(clip->data().size(), static_cast<size_t>(clip->samples())) << jingle;
    }
    Log::SetQuiet(false);
    EXPECT_FALSE(log.contains("declared")) << log.text();
    std::filesystem::remove_all(dir);
}

TEST_F(MusicTest, TheBuildsRenderingIsWhatPlays) {
    const std::string dir = RenderedMusic::Dir();
    if (!std::filesystem::exists(dir + "/bg_0.ogg"))
        GTEST_SKIP() << "this build rendered no music (no sound font): " << dir;
    ClipLibrary::ResetForTests();
    LogCapture log;
    for (const std::string& name : MusicComposer::ScoredPieces()) {
        std::optional<Synth::Buffer> decoded = RenderedMusic::Load(name);
        ASSERT_TRUE(decoded) << name;
        AudioClipPtr clip = ClipLibrary::Find(name);
        // Decoded to the sample the composition's length asks for, and played as decoded
        // (between the fades at its ends).
        ASSERT_EQ(decoded->size(), static_cast<size_t>(clip->samples())) << name;
        const size_t ends = static_cast<size_t>(0.5f * Synth::kRate);
        EXPECT_TRUE(std::equal(decoded->begin() + ends, decoded->end() - ends, clip->data().begin() + ends))
            << name;
        AudioClip::Stats s = clip->Measure();
        EXPECT_GT(s.rms, 0.03f) << name;
        EXPECT_LT(s.peak, 0.95f) << name;
    }
    EXPECT_FALSE(log.contains("no rendered")) << log.text();
    EXPECT_FALSE(log.contains("declared")) << log.text();
    // Not our synthesiser's performance: the sampled instruments'.
    Synth::Buffer ours = MusicComposer::Render(0);
    Synth::Finish(ours, 0.6f, 5.0f, 400.0f);
    EXPECT_NE(ClipLibrary::Find("bg_0")->data(), ours);
}

#ifdef ZIPLINE_SOUNDTRACK_BINARY
// The build step without a usable sound font: it says so, succeeds (the build goes on), leaves
// no rendering behind (not even an earlier one), and the game then plays its own synthesis.
TEST_F(MusicTest, WithoutASoundFontTheBuildRendersNothingAndTheGameSynthesises) {
    const std::string dir = Paths::MakeTempDir("zipline-soundtrack");
    const std::string notAFont = dir + "/not-a-font.sf2";
    std::ofstream(notAFont) << "RIFF, but no sound font";
    struct Case {
        std::string font, says;
    } cases[] = {
        {dir + "/no/such/font.sf2", "no General MIDI sound font found"},
        {notAFont, "did not load"},
    };
    for (const Case& c : cases) {
        const std::string out = dir + "/music";
        std::filesystem::create_directories(out);
        std::ofstream(out + "/bg_2.ogg") << "an earlier rendering";
        test::Ran ran =
            test::RunProgram(ZIPLINE_SOUNDTRACK_BINARY,
                             "--out '" + out + "' --stamp '" + out + "/stamp' --font '" + c.font + "'",
                             "ASAN_OPTIONS=detect_leaks=0");
        EXPECT_EQ(ran.status, 0) << ran.output;
        EXPECT_NE(ran.output.find(c.says), std::string::npos) << ran.output;
        EXPECT_TRUE(std::filesystem::exists(out + "/stamp")) << c.font;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            EXPECT_NE(entry.path().extension(), ".ogg") << entry.path();

        RenderedMusic::SetDir(out);
        ClipLibrary::ResetForTests();
        Log::SetQuiet(true);
        LogCapture log;
        EXPECT_GT(ClipLibrary::Find("bg_2")->Measure().rms, 0.03f);
        Log::SetQuiet(false);
        EXPECT_TRUE(log.contains("AUDIO: no rendered bg_2")) << log.text();
        std::filesystem::remove_all(out);
    }
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
}  // namespace zr
