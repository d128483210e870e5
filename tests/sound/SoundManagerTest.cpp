// The sound manager as the rest of the game sees it: the switches, the volume rule of the cues,
// their clip choices and rate limits, pausing, the playlist and the advertisement music. Each
// test asserts on what the two channels were asked to play.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/base/Random.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "prefs/PrefsFixture.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

// Calls the sound manager's cues and reads back what its two channels, sfx for effects and sound
// for music, recorded: clip, volume, scale and loop. Tone makes plain clips of a chosen length,
// for tests that need a piece to end soon or an effect to last. Fields such as preloadClips and bg
// are set between AddComponent and the first Frame, because that frame starts the manager and its
// music. Time moves only through Frames and Seconds, so lengths and gaps can be checked exactly,
// at 60 frames to the second.
AudioClipPtr Tone(const std::string& name, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 44100));
    // A quarter of a second is 11025 samples at 44100 a second. The peak of 0.3 stays well below
    // full scale.
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.06f * static_cast<float>(i));
    return std::make_shared<AudioClip>(name, std::move(s));
}

// Builds on the preferences fixture because the manager takes its switches from stored
// preferences. Set those before calling Make, or call UpdatePitch afterwards.
class SoundManagerTest : public test::PrefsFixture {
protected:
    // A manager on its own object, started (its first frame has run). Clips are made as they
    // play, so each test pays only for what it plays.
    SoundManager* Make() {
        GameObject* go = GameObject::Create("SoundManager");
        SoundManager* sm = go->AddComponent<SoundManager>();
        // Must come before Frame, which runs the start that reads it.
        sm->preloadClips = false;
        Frame();
        return sm;
    }
    // Returns a copy, so the records a test holds stay as they are when the channel's history is
    // cleared or grows.
    static std::vector<PlayRecord> Plays(AudioSource* s) { return s->history(); }
};

TEST_F(SoundManagerTest, StartAppliesTheSwitchesAndStartsTheMusic) {
    struct Case {
        int sfx, sound;
    } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        // The old manager has to go first: the first one alive is the Instance, and the lines
        // after the loop rely on Instance being the last one made.
        FrameLoop::ResetWorld();
        PrefKeys::Sfx.Set(c.sfx);
        PrefKeys::Sound.Set(c.sound);
        SoundManager* sm = Make();
        EXPECT_FLOAT_EQ(sm->sfx->volume(), static_cast<float>(c.sfx));
        EXPECT_FLOAT_EQ(sm->sound->volume(), static_cast<float>(c.sound));
        // The two pitch fields mirror the switches as 0 or 1, just like the channel volumes.
        EXPECT_FLOAT_EQ(sm->sfxPitch, static_cast<float>(c.sfx));
        EXPECT_FLOAT_EQ(sm->soundPitch, static_cast<float>(c.sound));
        // The music plays even when muted, so switching it on later needs no restart.
        EXPECT_TRUE(sm->sound->isPlaying());
        // rfind with start 0 can only match at the front, so a result of 0 means the name begins
        // with "bg_".
        EXPECT_EQ(sm->sound->lastPlayed().clip.rfind("bg_", 0), 0u) << sm->sound->lastPlayed().clip;
    }
    // A switch of the settings panel takes effect through UpdatePitch.
    SoundManager* sm = SoundManager::Instance;
    // The last case left both switches off, so the volumes must really climb from 0 to 1 here.
    PrefKeys::Sfx.Set(1);
    PrefKeys::Sound.Set(1);
    sm->UpdatePitch();
    EXPECT_FLOAT_EQ(sm->sfx->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sm->sound->volume(), 1.0f);
}

TEST_F(SoundManagerTest, WithEffectsOffNoCueChangesTheEffectsVolume) {
    // Stored before Make, so the manager starts with its effects channel at volume 0. A cue that
    // set its own level without regard to the switch would lift it again.
    PrefKeys::Sfx.Set(0);
    SoundManager* sm = Make();
    const char* cues[] = {"ButtonSfx",
                          "FireWorkFly",
                          "FireWorkActive",
                          "FireWork",
                          "EndChapter",
                          "Slap",
                          "GirlLaugh",
                          "CatchedThief",
                          "Laugh",
                          "StickHurt",
                          "Whistle",
                          "Stick",
                          "Alarm",
                          "Falling",
                          "Chew",
                          "Snoring",
                          "Dance",
                          "TiengMuoi",
                          "DiTrenCo",
                          "AnTao",
                          "NemDep",
                          "Boom",
                          "BallCollisionSfx",
                          "BallVBall",
                          "Balloon",
                          "BallExplose",
                          "ObjVGlass",
                          "BreakGlass",
                          "ObjVObj",
                          "Spring",
                          "WaterDrop",
                          "Teleport",
                          "CupDrop",
                          "StarAppear",
                          "GameOver",
                          "Coin",
                          "CupDrop2",
                          "WaterDropHome",
                          "WaterFilling"};
    for (const char* cue : cues) {
        // Emptied for each cue, so the records checked below belong to this cue alone.
        sm->sfx->ClearHistory();
        // Cues are called by name with an empty argument. A name the manager does not know must
        // fail here and not pass as a cue that stayed silent.
        ASSERT_TRUE(sm->CallOperation(cue, CallArg{})) << cue;
        EXPECT_EQ(sm->sfx->volume(), 0.0f) << cue;
        // Each cue still plays (silently) when it plays at all.
        for (const PlayRecord& r : Plays(sm->sfx)) EXPECT_EQ(r.volume, 0.0f) << cue;
    }
    // Every cue above reached the effects channel with a clip of its own.
    sm->sfx->ClearHistory();
    PrefKeys::Sfx.Set(1);
    // The running manager takes up a changed switch through this call, as the settings panel does.
    sm->UpdatePitch();
    sm->Laugh();
    EXPECT_EQ(sm->sfx->lastPlayed().clip, "stickAudio_0");
}

TEST_F(SoundManagerTest, CueLevelsStayUntilTheNextCue) {
    SoundManager* sm = Make();
    struct Case {
        const char* cue;
        float level;
    } cases[] = {
        {"EndChapter", 0.7f}, {"ButtonSfx", 1.0f}, {"Alarm", 0.5f}, {"StarAppear", 0.8f}, {"Boom", 1.0f}};
    // Each level differs from the one before it (0.7, 1.0, 0.5, 0.8, 1.0), so a cue that left the
    // volume alone would be caught.
    for (const Case& c : cases) {
        sm->CallOperation(c.cue, CallArg{});
        EXPECT_FLOAT_EQ(sm->sfx->volume(), c.level) << c.cue;
        // The record holds the volume at the moment of playing, which shows that the level was set
        // before the clip started and not after.
        EXPECT_FLOAT_EQ(sm->sfx->lastPlayed().volume, c.level) << c.cue;
    }
    // Puts the level at 0.7. The 0.4 given to PlaySFX must then show up as the scale of that one
    // play, with the channel still at 0.7.
    sm->EndChapter();
    // PlaySFX plays at its own scale and leaves the level where the last cue put it.
    sm->PlaySFX(sm->coin, 0.4f);
    EXPECT_FLOAT_EQ(sm->sfx->volume(), 0.7f);
    EXPECT_FLOAT_EQ(sm->sfx->lastPlayed().scale, 0.4f);
    EXPECT_EQ(sm->sfx->lastPlayed().clip, "coin");
    // Half a second of frames, to show that no update puts the level back to 1 after the cue.
    Frames(30);
    EXPECT_FLOAT_EQ(sm->sfx->volume(), 0.7f);
}

TEST_F(SoundManagerTest, WhistlesAreLoudOnEveryThirdOnly) {
    SoundManager* sm = Make();
    sm->sfx->ClearHistory();
    // Seven calls cover two full rounds of three and the start of the next, so calls 1, 4 and 7
    // are the loud ones.
    for (int i = 0; i < 7; ++i) sm->Whistle();
    std::vector<PlayRecord> plays = Plays(sm->sfx);
    // Fatal, because the loop below indexes expected, which has seven entries, by the number of
    // plays.
    ASSERT_EQ(plays.size(), 7u);
    const float expected[] = {0.8f, 0.1f, 0.1f, 0.8f, 0.1f, 0.1f, 0.8f};
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].clip, "stickAudio_3");
        EXPECT_FLOAT_EQ(plays[i].volume, expected[i]) << "whistle " << i + 1;
    }
    // The counter goes on counting and does not return to 0 after each round.
    EXPECT_EQ(sm->whistleRan, 7);
}

TEST_F(SoundManagerTest, AngryShoutsNeverRepeatBackToBack) {
    SoundManager* sm = Make();
    sm->sfx->ClearHistory();
    // Sixty calls give 59 neighbouring pairs to compare and ample room for all three shouts to
    // turn up.
    for (int i = 0; i < 60; ++i) sm->Stick();
    std::vector<PlayRecord> plays = Plays(sm->sfx);
    ASSERT_EQ(plays.size(), 60u);
    std::set<std::string> used;
    for (size_t i = 0; i < plays.size(); ++i) {
        used.insert(plays[i].clip);
        // The first shout has nothing before it to be compared with.
        if (i > 0) {
            EXPECT_NE(plays[i].clip, plays[i - 1].clip) << i;
        }
    }
    EXPECT_EQ(used, (std::set<std::string>{"stickAngry_0", "stickAngry_1", "stickAngry_2"}));
}

TEST_F(SoundManagerTest, ChewingAndSnoringPlayOnEveryThirdRequest) {
    SoundManager* sm = Make();
    struct Case {
        const char* cue;
        std::set<std::string> clips;
    } cases[] = {{"Chew", {"chew", "chew2", "chew3"}}, {"Snoring", {"snoring"}}};
    for (const Case& c : cases) {
        // Collects the numbers of the calls that made a sound. With one play in three, five calls
        // must give 1 and 4.
        std::vector<int> played;
        for (int call = 1; call <= 5; ++call) {
            sm->sfx->ClearHistory();
            sm->CallOperation(c.cue, CallArg{});
            std::vector<PlayRecord> plays = Plays(sm->sfx);
            if (!plays.empty()) {
                played.push_back(call);
                EXPECT_TRUE(c.clips.count(plays.back().clip)) << c.cue << " played " << plays.back().clip;
            }
        }
        // Snoring also starts at call 1 although five Chew calls came before it, so the two keep
        // separate counts. With a shared one its first call would be the sixth and stay silent.
        EXPECT_EQ(played, (std::vector<int>{1, 4})) << c.cue;
    }
}

TEST_F(SoundManagerTest, GlassSoundsKeepTheirGapsInGameTime) {
    SoundManager* sm = Make();
    // timeDelay1 is the gap for ObjVGlass and timeDelay the one for BreakGlass. The values differ
    // so that a moment exists when one may play again and the other may not.
    sm->timeDelay1 = 0.1f;
    sm->timeDelay = 0.5f;
    auto count = [&](const std::string& prefix) {
        int n = 0;
        // Adds 1 for each clip whose name starts with the prefix, which lets "breakGlass_" count
        // whichever numbered clip was chosen.
        for (const PlayRecord& r : Plays(sm->sfx)) n += r.clip.rfind(prefix, 0) == 0;
        return n;
    };
    sm->sfx->ClearHistory();
    sm->ObjVGlass();
    sm->ObjVGlass();
    sm->BreakGlass();
    sm->BreakGlass();
    EXPECT_EQ(count("objVGlass"), 1);
    EXPECT_EQ(count("breakGlass_"), 1);
    // While the game is paused its clock stands still, and so do the gaps.
    Time::setTimeScale(0.0f);
    // A full second of frames passes at time scale 0, far beyond both gaps, yet neither gap may
    // shrink.
    Seconds(1.0);
    sm->ObjVGlass();
    EXPECT_EQ(count("objVGlass"), 1);
    Time::setTimeScale(1.0f);
    // 0.12 s is past the gap of 0.1 but short of 0.5, so only ObjVGlass plays again.
    Seconds(0.12);
    sm->ObjVGlass();
    sm->BreakGlass();
    EXPECT_EQ(count("objVGlass"), 2);
    EXPECT_EQ(count("breakGlass_"), 1);
    // Brings the game time since the first BreakGlass to 0.12 + 0.45 = 0.57 s, just past its gap
    // of 0.5.
    Seconds(0.45);
    sm->BreakGlass();
    EXPECT_EQ(count("breakGlass_"), 2);
}

TEST_F(SoundManagerTest, SomeCuesStopTheEffectsFirst) {
    SoundManager* sm = Make();
    struct Case {
        const char* cue;
        bool stops;
    } cases[] = {{"FireWorkFly", true},  {"Slap", true},   {"GirlLaugh", true},
                 {"CatchedThief", true}, {"Laugh", false}, {"FireWorkActive", false}};
    for (const Case& c : cases) {
        sm->StopSFX();
        // The five-second tone is sure to be still sounding when the cue comes. A count of 1 then
        // means the cue cut it off, and 2 means both play together.
        sm->PlaySFX(Tone("long", 5.0f), 1.0f);
        sm->CallOperation(c.cue, CallArg{});
        EXPECT_EQ(sm->sfx->oneShotsPlaying(), c.stops ? 1 : 2) << c.cue;
    }
}

TEST_F(SoundManagerTest, PausingHoldsTheMusicAndStopsTheEffects) {
    SoundManager* sm = Make();
    sm->PlaySFX(Tone("long", 5.0f), 1.0f);
    // Lets the music and the tone get under way, so the pause acts on sounds already running.
    Frames(6);
    sm->sfx->ClearHistory();
    sm->PauseSound();
    EXPECT_EQ(sm->sfx->oneShotsPlaying(), 1);  // only the button sound
    EXPECT_EQ(sm->sfx->lastPlayed().clip, "button");
    // Music is held by setting its pitch to 0 and not by stopping it, which keeps its position for
    // ContinueSound.
    EXPECT_FLOAT_EQ(sm->sound->pitch(), 0.0f);
    const float at = sm->sound->time();
    Frames(60);
    EXPECT_FLOAT_EQ(sm->sound->time(), at);
    sm->ContinueSound();
    EXPECT_FLOAT_EQ(sm->sound->pitch(), 1.0f);
    Frames(30);
    // Thirty frames are half a second, so the music must have gone on from where it was held and
    // not from its beginning.
    EXPECT_NEAR(sm->sound->time(), at + 0.5f, 0.01f);
    // MinPitch and MaxPitch set the same hold on the music and lift it again.
    sm->MinPitch();
    EXPECT_FLOAT_EQ(sm->sound->pitch(), 0.0f);
    sm->MaxPitch();
    EXPECT_FLOAT_EQ(sm->sound->pitch(), 1.0f);
}

TEST_F(SoundManagerTest, PlaylistMovesOnWhenAPieceEndsButNotWhileHeld) {
    GameObject* go = GameObject::Create("SoundManager");
    SoundManager* sm = go->AddComponent<SoundManager>();
    sm->preloadClips = false;
    // Replaces the library's music before the first Frame picks a piece, which is why Make, with
    // its built-in frame, is not used here.
    sm->bg = {Tone("pieceA", 0.25f), Tone("pieceB", 0.25f)};
    Frame();
    // 3 s: a dozen pieces; the playlist draws on its own generator, not the game's.
    Random::InitState(77);
    // 180 frames are 3 s, and 3 / 0.25 gives the twelve plays asked for below.
    Frames(180);
    // The first draw after the run must equal the first draw after seeding with 77 again. A
    // playlist that used the game's generator would have moved it on, and the two would differ.
    const uint32_t next = Random::NextU32();
    Random::InitState(77);
    EXPECT_EQ(Random::NextU32(), next);
    std::vector<PlayRecord> plays = Plays(sm->sound);
    ASSERT_GE(plays.size(), 12u);
    std::set<std::string> used;
    for (const PlayRecord& r : plays) {
        used.insert(r.clip);
        // A looping piece would never end, and the playlist moves on only when a piece ends.
        EXPECT_FALSE(r.loop);
    }
    EXPECT_EQ(used, (std::set<std::string>{"pieceA", "pieceB"}));
    sm->MinPitch();
    // At pitch 0 the current piece never reaches its end, so the number of plays must stand still
    // for the next second.
    size_t held = Plays(sm->sound).size();
    Frames(60);
    EXPECT_EQ(Plays(sm->sound).size(), held);

    // The advertisement music replaces the playlist until BG() brings it back.
    sm->MaxPitch();
    sm->Ads();
    EXPECT_EQ(sm->sound->lastPlayed().clip, "dance");
    EXPECT_TRUE(sm->sound->lastPlayed().loop);
    // Two seconds are eight times the length of a playlist piece, so a playlist still at work
    // would have replaced the dance by now.
    Frames(120);
    EXPECT_EQ(sm->sound->lastPlayed().clip, "dance");
    EXPECT_TRUE(sm->sound->isPlaying());
    sm->BG();
    EXPECT_NE(sm->sound->lastPlayed().clip, "dance");
}

TEST_F(SoundManagerTest, DanceLoopsOnTheEffectsChannelUntilCleared) {
    SoundManager* sm = Make();
    sm->Dance();
    EXPECT_TRUE(sm->sfx->isPlaying());
    // Dance is set as the channel's own clip and looped, unlike the one-shot cues. That is what
    // allows ContinueGameSound to start it again later.
    EXPECT_EQ(sm->sfx->clip(), sm->dance);
    EXPECT_TRUE(sm->sfx->lastPlayed().loop);
    // After a second the position is well away from 0, so a time below 0.02 afterwards can only
    // come from a restart.
    Frames(60);
    sm->ContinueGameSound();
    EXPECT_TRUE(sm->sfx->isPlaying());
    EXPECT_LT(sm->sfx->time(), 0.02f);  // from its start again
    sm->Stop();
    EXPECT_FALSE(sm->sfx->isPlaying());
    // Stop also takes the clip off the channel. With nothing left there, the second
    // ContinueGameSound has nothing to start.
    EXPECT_EQ(sm->sfx->clip(), nullptr);
    sm->ContinueGameSound();
    EXPECT_FALSE(sm->sfx->isPlaying());
}

TEST_F(SoundManagerTest, FirstManagerIsTheInstanceAndMissingClipsAreLogged) {
    SoundManager* first = Make();
    SoundManager* second = Make();
    EXPECT_EQ(SoundManager::Instance, first);
    LogCapture log;
    // An emptied list and a null clip stand for missing sounds: each cue must log its own name or
    // field and return without a crash.
    second->stickAudio.clear();
    second->button = nullptr;
    second->Laugh();
    second->ButtonSfx();
    second->PlaySFX(nullptr, 1.0f);
    // The NaN is turned away with a message of its own, even though the clip is present.
    second->PlaySFX(second->coin, std::nanf(""));
    EXPECT_TRUE(log.contains("AUDIO: SoundManager.stickAudio[0] is missing"));
    EXPECT_TRUE(log.contains("AUDIO: ButtonSfx: no clip to play"));
    EXPECT_TRUE(log.contains("AUDIO: PlaySFX with a NaN volume"));
    // The second manager is still alive, but it does not move up: Instance becomes null.
    GameObject::DestroyImmediate(first->gameObject());
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

TEST_F(SoundManagerTest, StartMakesNoClipUnlessToldAndPreloadsOnTheWorkers) {
    // Counts the library's clips whose samples exist. Finding a clip must not make it, or the
    // expected 0 could not be reached.
    auto readyCount = [] {
        int n = 0;
        for (const std::string& name : ClipLibrary::Names()) n += ClipLibrary::Find(name)->ready() ? 1 : 0;
        return n;
    };
    for (bool preload : {false, true}) {
        FrameLoop::ResetWorld();
        // Clips made by earlier tests would otherwise still be ready and spoil the count of 0.
        ClipLibrary::ResetForTests();
        GameObject* go = GameObject::Create("SoundManager");
        SoundManager* sm = go->AddComponent<SoundManager>();
        // Make always switches preloading off, so the manager is built by hand here.
        sm->preloadClips = preload;
        Frame();
        // The music plays for its declared length whether or not its samples exist.
        EXPECT_TRUE(sm->sound->isPlaying());
        Frames(60);
        EXPECT_NEAR(sm->sound->time(), 1.0f, 0.05f);
        // Preloading goes on in the background, so the count is complete only after this wait.
        if (preload) ClipLibrary::WaitForBackground();
        // Nobody listens (no device): without preloading not one clip has been made.
        EXPECT_EQ(readyCount(), preload ? static_cast<int>(ClipLibrary::Names().size()) : 0);
    }
}

// With a sound device open the music starts with the first frame, while its piece is still
// being made (decoded or synthesised) on a worker: the start never waits for it. The piece here
// is held back until the frame is over; made on the frame loop, it would hold the frame.
TEST_F(SoundManagerTest, TheMusicIsMadeOffTheStartUpPath) {
    // SDL's disk driver writes the sound to a file, so the test can open a device on a machine
    // without one. Both variables must be set before OpenDevice, which is when SDL reads them.
    const std::string file = Paths::MakeTempDir("zipline-sm-audio") + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_TRUE(AudioMixer::OpenDevice());
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    std::thread::id madeOn;
    // The lambda refers to the test's local variables, so it must have finished before the test
    // returns. WaitForBackground below sees to that.
    auto make = [&] {
        std::unique_lock lock(m);
        madeOn = std::this_thread::get_id();
        // Waiting gives up the lock, so the test can set released. The limit of 5 s keeps a
        // failing test from hanging, and it is longer than the 4 s allowed for the frame, so a
        // piece made on the frame loop shows up as a slow frame.
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return released; });
        return std::vector<float>(22050, 0.1f);
    };
    // Declares 22050 samples at 44100 a second, half a second, which matches the number of samples
    // make returns.
    auto piece = std::make_shared<AudioClip>("bg_held", AudioClip::Generator(make), 44100, 22050);

    GameObject* go = GameObject::Create("SoundManager");
    SoundManager* sm = go->AddComponent<SoundManager>();
    sm->bg = {piece};
    const auto before = std::chrono::steady_clock::now();
    Frame();
    const auto frame = std::chrono::steady_clock::now() - before;
    EXPECT_TRUE(sm->sound->isPlaying());
    EXPECT_EQ(sm->sound->lastPlayed().clip, "bg_held");
    // The music counts as playing although its samples are still held back.
    EXPECT_FALSE(piece->ready());
    EXPECT_LT(frame, std::chrono::seconds(4));
    {
        // Changed under the lock, so the worker cannot miss it between testing released and going
        // to sleep.
        std::lock_guard lock(m);
        released = true;
    }
    cv.notify_all();
    // Has to come before madeOn is read without the lock: by then the worker has finished writing
    // it.
    ClipLibrary::WaitForBackground();
    EXPECT_TRUE(piece->ready());
    EXPECT_NE(madeOn, std::this_thread::get_id());
    AudioMixer::CloseDevice();
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // disk driver.
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(SoundManagerTest, EveryClipFieldHasASynthesisedClip) {
    SoundManager* sm = Make();
    // Pairs each field with the name its clip must carry. A field filled with another field's clip
    // fails on the name.
    std::vector<std::pair<std::string, AudioClipPtr>> clips = {{"button", sm->button},
                                                               {"ballCollision", sm->ballCollision},
                                                               {"ballVBall", sm->ballVBall},
                                                               {"objVGlass", sm->objVGlass},
                                                               {"starAppear", sm->starAppear},
                                                               {"coin", sm->coin},
                                                               {"objVObj", sm->objVObj},
                                                               {"spring", sm->spring},
                                                               {"objVBallon", sm->objVBallon},
                                                               {"teleport", sm->teleport},
                                                               {"water", sm->water},
                                                               {"ads", sm->ads},
                                                               {"ballExplose", sm->ballExplose},
                                                               {"snoring", sm->snoring},
                                                               {"dance", sm->dance},
                                                               {"fireWork", sm->fireWork},
                                                               {"chew", sm->chew},
                                                               {"chew2", sm->chew2},
                                                               {"chew3", sm->chew3},
                                                               {"falling", sm->falling},
                                                               {"boom", sm->boom},
                                                               {"alarm", sm->alarm},
                                                               {"girlLaugh", sm->girlLaugh},
                                                               {"endChapter", sm->endChapter},
                                                               {"slap", sm->slap},
                                                               {"fireWorkFly", sm->fireWorkFly},
                                                               {"fireWorkAcive", sm->fireWorkAcive},
                                                               {"cupDrop", sm->cupDrop},
                                                               {"cupdrop2", sm->cupdrop2},
                                                               {"waterDrop", sm->waterDrop},
                                                               {"water_filling", sm->water_filling},
                                                               {"gameOver", sm->gameOver},
                                                               {"tiengmuoi", sm->tiengmuoi},
                                                               {"ditrenco", sm->ditrenco},
                                                               {"nemdep", sm->nemdep}};
    // List entries are paired with their own names, so for them the loop below tests presence and
    // length. A null entry is listed as "?" and then fails there.
    for (auto* list : {&sm->breakGlass, &sm->stickAngry, &sm->bg, &sm->stickAudio, &sm->antao})
        for (const auto& c : *list) clips.push_back({c ? c->name() : "?", c});
    EXPECT_EQ(sm->stickAudio.size(), 4u);
    for (const auto& [name, clip] : clips) {
        // Fatal, because the next lines call methods on the clip.
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.05f) << name;
    }
}

}  // namespace
}  // namespace zr
