// Bystanders as a level shows them: the shipped prefabs on the Bystander rig, a sound manager
// whose effects channel records what it was asked to play, and time run frame by frame. Each
// test checks the before state, then what Active() changes: the animation, the props, the cue.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/LevelEvents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StickRig.h"
#include "engine/platform/Paths.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "objects/BystanderCue.h"
#include "objects/StickAnimController.h"
#include "objects/StickAnimController2.h"
#include "prefs/PrefsFixture.h"
#include "services/SoundManager.h"
#include "support/ProblemLog.h"

namespace zr {
namespace {

// Drives bystander prefabs through their reaction and reads the outcome from the rig's current
// animation, the active flags of the props and the history of the effects channel. The usual order
// is to instantiate the prefab, set its fields, run a frame so that it takes up its first pose,
// then call Active(). SetUp creates the sound manager first and empties its history, so the clips
// a test sees are those its own figures asked for. Tests clear the history again between stages to
// tell the sounds of the reaction from those before it.
class BystandersTest : public test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        GameObject* go = GameObject::Create("SoundManager");
        sound = go->AddComponent<SoundManager>();
        // Set before the first frame, so that the manager starts with preloading already off.
        sound->preloadClips = false;
        Frame();
        sound->sfx->ClearHistory();
    }
    // A failed load is reported with the prefab's name but does not stop the test, and the null
    // pointer goes back to the caller.
    GameObject* Make(const std::string& prefab) {
        GameObject* go = Prefabs::Instantiate("bystanders/" + prefab);
        EXPECT_NE(go, nullptr) << prefab;
        return go;
    }
    // The clips the effects channel was asked to play, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const PlayRecord& r : sound->sfx->history()) out.push_back(r.clip);
        return out;
    }
    // Looks for a match at position 0 only, so it is a true starts-with test. It serves cues that
    // come in numbered variants, where any variant will do.
    bool PlayedStartingWith(const std::string& prefix) const {
        for (const std::string& c : Played())
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }
    SoundManager* sound = nullptr;
};

TEST_F(BystandersTest, TheActionTableSetsBeforeAndAfterAndTheLoopFlag) {
    struct Case {
        int number;
        const char* before;
        const char* after;
        bool loop;
    } cases[] = {
        {0, "dienthoai_ngu", "dienthoai_ngu_sau", false},
        {5, "soiguong_3phan4", "soiguong_3phan4_sau", false},
        {12, "soiguong_3phan4", "soiguong_3phan4_sau", true},
        {7, "treocay_loop", "treocay_nga", true},
        // A figure that is no dancer still dances these.
        {9, "dance_01", "dance_01_sau", true},
        {10, "dance_02", "dance__02_sau", true},
        {18, "naman_khongngu_2/hotdog", "naman_khongngu_sau_2/hotdog", true},
        {19, "antrom_stick", "antrom_stick_sau", false},
    };
    for (const Case& c : cases) {
        GameObject* go = Make("Mirror");
        auto* b = go->GetComponent<StickAnimController>();
        // The number must be in place before the first frame, when the figure turns it into its
        // two animations. The Mirror prefab serves as a plain figure here and its own number is
        // replaced.
        b->numberOfAnim = c.number;
        Frame();
        auto* rig = go->GetComponent<StickRig>();
        EXPECT_EQ(b->idleAnim, c.before) << c.number;
        EXPECT_EQ(b->activeAnim, c.after) << c.number;
        EXPECT_EQ(rig->CurrentAnimation(), c.before) << c.number;
        // The table's loop flag belongs to the animation before the reaction. The one after it
        // plays once in each row, as checked further down.
        EXPECT_EQ(rig->CurrentLoop(), c.loop) << c.number;
        b->Active();
        EXPECT_EQ(rig->CurrentAnimation(), c.after) << c.number;
        EXPECT_FALSE(rig->CurrentLoop()) << c.number;
        // The frame after Destroy lets the figure leave before the next row makes its own.
        GameObject::Destroy(go);
        Frame();
    }
    // A number outside the table leaves the figure as it was.
    GameObject* go = Make("Mirror");
    Frame();
    auto* b = go->GetComponent<StickAnimController>();
    // Actions run from 0 to 19, so 20 and -1 are the nearest values outside on either side. Both
    // must leave the names and the running animation alone.
    b->SetAction(20);
    b->SetAction(-1);
    EXPECT_EQ(b->idleAnim, "soiguong_3phan4");
    EXPECT_EQ(go->GetComponent<StickRig>()->CurrentAnimation(), "soiguong_3phan4");
}

TEST_F(BystandersTest, EveryTableNameIsAnAnimationOfTheRig) {
    GameObject* go = Make("Mirror");
    Frame();
    auto* b = go->GetComponent<StickAnimController>();
    // The names are looked up in the rig's own data, so a misspelt table entry fails here rather
    // than as a figure that does not move.
    const RigData* rig = go->GetComponent<StickRig>()->data();
    ASSERT_NE(rig, nullptr);
    for (int n = 0; n < 20; ++n) {
        b->SetAction(n);
        EXPECT_NE(rig->FindAnimation(b->idleAnim), nullptr) << n << " " << b->idleAnim;
        EXPECT_NE(rig->FindAnimation(b->activeAnim), nullptr) << n << " " << b->activeAnim;
    }
    // Dances are numbered apart from the actions, from 0 to 7, and have their own pair of names
    // for each number.
    for (int n = 0; n < 8; ++n) {
        b->SetDance(n);
        EXPECT_NE(rig->FindAnimation(b->idleAnim), nullptr) << "dance " << n << " " << b->idleAnim;
        EXPECT_NE(rig->FindAnimation(b->activeAnim), nullptr) << "dance " << n << " " << b->activeAnim;
    }
    // These names are looked up directly. The thief and toilet tests below meet three of them as
    // the figures play.
    for (const char* n : {"antrom_stick_1", "antrom_stick_2", "antrom_stick_gun2", "wc_boycuoiloop"})
        EXPECT_NE(rig->FindAnimation(n), nullptr) << n;
}

TEST_F(BystandersTest, TheSleeperChewsDozesOffWithItsZAndWakesUpAngry) {
    GameObject* go = Make("SittingSleeper");
    auto* b = go->GetComponent<StickAnimController>();
    GameObject* z = go->FindChild("Z");
    ASSERT_NE(z, nullptr);
    Frame();
    EXPECT_FALSE(z->activeSelf());
    // The first bite ("an") chews; the z shows on "zzz", and its own animation snores.
    Seconds(1.0);
    EXPECT_TRUE(PlayedStartingWith("chew")) << ::testing::PrintToString(Played());
    EXPECT_FALSE(z->activeSelf());
    // Seven seconds have now passed since the first frame, enough for the sleeper to get from
    // chewing to snoring.
    Seconds(6.0);
    ASSERT_TRUE(z->activeSelf());
    EXPECT_TRUE(PlayedStartingWith("snoring")) << ::testing::PrintToString(Played());
    EXPECT_TRUE(z->GetComponent<Animator>()->IsInState("Sleep"));
    // The sprite sits on the first child of Z, while the animator is on Z itself.
    auto* letter = z->child(0)->GetComponent<SpriteRenderer>();
    ASSERT_NE(letter->sprite, nullptr);
    // It must differ from the angry sprite now, or the change checked after Active() would prove
    // nothing.
    EXPECT_NE(letter->sprite, b->angry);

    // Chewing and snoring are dropped from the history, leaving only what the reaction plays.
    sound->sfx->ClearHistory();
    b->Active();
    EXPECT_EQ(letter->sprite, b->angry);
    EXPECT_TRUE(PlayedStartingWith("stickAngry_")) << ::testing::PrintToString(Played());
    EXPECT_EQ(go->GetComponent<StickRig>()->CurrentAnimation(), "ngoian_sau_1");
    // The letter's sprite, the cue and the rig change within the call to Active(), but the
    // animator of Z gets half a second to reach its Angry state.
    Seconds(0.5);
    EXPECT_TRUE(z->GetComponent<Animator>()->IsInState("Angry"));
    // The wake-up plays once and holds its last pose.
    Seconds(2.0);
    // Two and a half seconds after the reaction the animation has run out; a looping one would not
    // report itself complete.
    EXPECT_TRUE(go->GetComponent<StickRig>()->IsComplete());
}

TEST_F(BystandersTest, TheThiefLaughsOnCuoiAndIsCaughtByThePolice) {
    GameObject* go = Make("Thief");
    auto* rig = go->GetComponent<StickRig>();
    GameObject* police = go->FindChild("Police");
    ASSERT_NE(police, nullptr);
    Frame();
    EXPECT_EQ(rig->CurrentAnimation(), "antrom_stick_1");
    EXPECT_FALSE(PlayedStartingWith("stickAudio_0"));
    // By 3.2 seconds the laugh has sounded exactly once and the thief has moved on from its first
    // animation to a looping second one.
    Seconds(3.2);
    EXPECT_EQ(Played(), std::vector<std::string>{"stickAudio_0"});
    EXPECT_EQ(rig->CurrentAnimation(), "antrom_stick_2");
    EXPECT_TRUE(rig->CurrentLoop());
    EXPECT_FALSE(police->activeSelf());

    sound->sfx->ClearHistory();
    go->GetComponent<StickAnimController>()->Active();
    EXPECT_TRUE(police->activeSelf());
    EXPECT_EQ(rig->CurrentAnimation(), "antrom_stick_sau");
    EXPECT_EQ(Played(), std::vector<std::string>{"alarm"});
    // The second cue is caught between two marks: at 0.45 seconds only the alarm has played, at
    // 0.55 the other clip has followed it.
    Seconds(0.45);
    EXPECT_EQ(Played().size(), 1u);
    Seconds(0.1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"alarm", "stickAudio_1"}));
}

TEST_F(BystandersTest, ADancerDancesToItsMusicAndStopsIt) {
    const char* dances[] = {"Dance1", "Dance2", "Dance3", "Dance4", "Dance5", "Sing"};
    for (int n = 0; n < 6; ++n) {
        GameObject* go = Prefabs::Instantiate("bystanders/Dancer");
        // For a dancer the same field picks a dance: 0 gives Dance1 here, while it gave
        // dienthoai_ngu for the Mirror figure.
        go->GetComponent<StickAnimController>()->numberOfAnim = n;
        Frame();
        auto* rig = go->GetComponent<StickRig>();
        EXPECT_EQ(rig->CurrentAnimation(), dances[n]);
        EXPECT_TRUE(rig->CurrentLoop());
        // Stops the test if no clip is set, since the next line reads the clip's name.
        ASSERT_NE(sound->sfx->channel().clip(), nullptr);
        EXPECT_EQ(sound->sfx->channel().clip()->name(), "dance");
        EXPECT_TRUE(sound->sfx->isPlaying());
        go->GetComponent<StickAnimController>()->Active();
        // Number 5 is the singer, who has an ending of its own; the five dances share one.
        EXPECT_EQ(rig->CurrentAnimation(), n == 5 ? "Die Sing" : "Die");
        EXPECT_FALSE(sound->sfx->isPlaying());
        EXPECT_TRUE(PlayedStartingWith("stickAngry_"));
        GameObject::Destroy(go);
        Frame();
    }
    // A dancer's level going away ends the music with it.
    GameObject* go = Prefabs::Instantiate("bystanders/Dancer");
    Frame();
    ASSERT_TRUE(sound->sfx->isPlaying());
    GameObject::Destroy(go);
    Frame();
    // Destroying the dancer must leave the channel without a clip, which is more than a stopped
    // one.
    EXPECT_EQ(sound->sfx->channel().clip(), nullptr);
}

TEST_F(BystandersTest, TwoFigureScenesReactByTheirKind) {
    // The toilet cabin: the second figure comes, and 0.8 s later the slap and the first's after.
    GameObject* wc = Make("ToiletCabin");
    Frame();
    auto* boy = wc->FindChild("Boy")->GetComponent<StickRig>();
    GameObject* girl = wc->FindChild("Girl");
    EXPECT_EQ(boy->CurrentAnimation(), "wc_boy");
    // The boy changes to his laughing loop and is heard within 2.2 seconds, while the girl is
    // still hidden.
    Seconds(2.2);
    EXPECT_EQ(boy->CurrentAnimation(), "wc_boycuoiloop");
    EXPECT_TRUE(PlayedStartingWith("stickAudio_0"));
    EXPECT_FALSE(girl->activeSelf());
    sound->sfx->ClearHistory();
    wc->GetComponent<StickAnimController2>()->Active();
    EXPECT_TRUE(girl->activeSelf());
    Seconds(0.7);
    EXPECT_EQ(boy->CurrentAnimation(), "wc_boycuoiloop");
    EXPECT_FALSE(PlayedStartingWith("slap"));
    // This brings the time since the reaction to 0.85 seconds, just past the 0.8 second wait; the
    // checks at 0.7 lie just before it.
    Seconds(0.15);
    EXPECT_EQ(boy->CurrentAnimation(), "wc_boy_sau");
    EXPECT_TRUE(PlayedStartingWith("slap"));

    // The apple eater crunches at the start and only sounds its fall: its animation stays.
    sound->sfx->ClearHistory();
    GameObject* apple = Make("AppleEater");
    Frame();
    EXPECT_TRUE(PlayedStartingWith("antao_"));
    auto* eater = apple->FindChild("Figure")->GetComponent<StickRig>();
    apple->GetComponent<StickAnimController2>()->Active();
    EXPECT_EQ(eater->CurrentAnimation(), "antao");
    // The history still holds the crunch from the start, so only the latest clip is compared.
    EXPECT_EQ(sound->sfx->lastPlayed().clip, "falling");

    // The snatcher: the owner comes in at the start; on the reaction both play their after.
    GameObject* snap = Make("Snatcher");
    GameObject* owner = snap->FindChild("Owner");
    // Checked before any frame has run, because the owner is switched on during the first one.
    EXPECT_FALSE(owner->activeSelf());
    Frame();
    EXPECT_TRUE(owner->activeSelf());
    EXPECT_EQ(owner->GetComponent<StickRig>()->CurrentAnimation(), "bigiat");
    sound->sfx->ClearHistory();
    snap->GetComponent<StickAnimController2>()->Active();
    EXPECT_TRUE(snap->FindChild("Police")->activeSelf());
    EXPECT_EQ(owner->GetComponent<StickRig>()->CurrentAnimation(), "bigiat_sau");
    EXPECT_EQ(snap->FindChild("Snatcher")->GetComponent<StickRig>()->CurrentAnimation(), "giatdo_sau");
    // No frame passes between clearing the history and this check, so the two earlier scenes,
    // which are still in the world, cannot add a sound and the list can be compared exactly.
    EXPECT_EQ(Played(), std::vector<std::string>{"stickAudio_1"});
}

TEST_F(BystandersTest, ASpriteFigureShowsAReactionFaceAndAlwaysTheAngryMark) {
    // Any sprite from the list is accepted, so the test does not depend on which face a figure
    // shows; it is repeated with six figures.
    for (int i = 0; i < 6; ++i) {
        GameObject* go = Make("Neighbour");
        auto* b = go->GetComponent<StickAnimController>();
        Frame();
        ASSERT_NE(b->renderer, nullptr);
        ASSERT_NE(b->renderer1, nullptr);
        EXPECT_NE(std::find(b->listIdleSprite.begin(), b->listIdleSprite.end(), b->renderer->sprite),
                  b->listIdleSprite.end());
        // The second renderer stays empty until the reaction puts the angry mark on it.
        EXPECT_EQ(b->renderer1->sprite, nullptr);
        b->Active();
        EXPECT_NE(std::find(b->listActiveSprite.begin(), b->listActiveSprite.end(), b->renderer->sprite),
                  b->listActiveSprite.end());
        EXPECT_EQ(b->renderer1->sprite, b->angry);
        // The parameter's spelling has to match the name used by the animator, odd as it looks.
        EXPECT_TRUE(go->GetComponent<Animator>()->GetBool("isActived"));
        EXPECT_TRUE(PlayedStartingWith("stickAngry_"));
        GameObject::Destroy(go);
        Frame();
    }
}

TEST_F(BystandersTest, ALevelCueRunsItsCallsOnceAtItsMoment) {
    GameObject* level = GameObject::Create("Level");
    GameObject* sleeper = Prefabs::Instantiate("bystanders/LyingSleeper", level);
    GameObject* bomb = GameObject::Create("Bomb", level);
    // Each call names its target object, the component and the method, the last two as strings.
    // Both cues make the same sleeper react.
    auto call = [&](BystanderCue* cue) {
        cue->action.calls.push_back(CallEntry{sleeper, "StickAnimController", "Active", CallArg{}});
    };
    auto* won = GameObject::Create("WonCue")->AddComponent<BystanderCue>();
    // The moment, the delay and the calls are all filled in before the first frame runs.
    won->on = BystanderMoment::Won;
    won->delay = 0.5f;
    call(won);
    auto* gone = GameObject::Create("GoneCue")->AddComponent<BystanderCue>();
    gone->on = BystanderMoment::Gone;
    gone->watch = bomb;
    call(gone);
    Frame();
    auto* rig = sleeper->GetComponent<StickRig>();
    EXPECT_EQ(rig->CurrentAnimation(), "naman");

    // One saved of two is no win yet; the second is, and the calls wait for the delay.
    LevelEvents::peopleSaved.Invoke(1, 2);
    EXPECT_FALSE(won->fired());
    LevelEvents::peopleSaved.Invoke(2, 2);
    // The cue counts as fired as soon as its moment comes, not when its calls run: the animation
    // is still the old one on the next line.
    EXPECT_TRUE(won->fired());
    EXPECT_EQ(rig->CurrentAnimation(), "naman");
    // Just past the half second delay set on the cue.
    Seconds(0.55);
    EXPECT_EQ(rig->CurrentAnimation(), "naman_sau");

    // The watched bomb goes: the other cue runs, once.
    EXPECT_FALSE(gone->fired());
    GameObject::Destroy(bomb);
    Frames(2);
    EXPECT_TRUE(gone->fired());
    // The idle animation is put back by hand so that a second run would show: it would switch the
    // figure to naman_sau again.
    rig->SetAnimation(0, "naman", false);
    Frames(2);
    EXPECT_EQ(rig->CurrentAnimation(), "naman");
}

TEST_F(BystandersTest, EveryBystanderPrefabLoadsAndPlaysBeforeAndAfterCleanly) {
    std::filesystem::path dir = std::filesystem::path(Paths::AssetsDir()) / "prefabs" / "bystanders";
    int count = 0;
    // The folder itself is the list, so a new prefab is covered without a change here.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        // Each prefab gets a fresh log, which ties any problem to the name in the failure message.
        test::ProblemLog problems;
        GameObject* go = Prefabs::Instantiate("bystanders/" + name);
        ASSERT_NE(go, nullptr) << name;
        // Eight seconds let slow starters, such as the sleeper with its late z, get through their
        // opening before they react.
        Seconds(8.0);
        // A prefab may carry either controller. One with neither on its root is just left to run.
        if (auto* b = go->GetComponent<StickAnimController>()) b->Active();
        if (auto* b = go->GetComponent<StickAnimController2>()) b->Active();
        Seconds(3.0);
        EXPECT_TRUE(problems.lines.empty()) << name << ": " << ::testing::PrintToString(problems.lines);
        GameObject::Destroy(go);
        Frame();
        ++count;
    }
    // Guards against a pass with little or nothing checked, as would happen if the folder were
    // empty.
    EXPECT_GT(count, 20);
}

}  // namespace
}  // namespace zr
