// The stick-figure rig: queues on a track, one-shots holding their last pose, the pose itself,
// blending, skins, events a sequence waits for, and reloading the data from its file.

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "AnimTestComponents.h"
#include "engine/anim/AnimLibrary.h"
#include "engine/anim/StickRig.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Coroutine.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;
using ::testing::HasSubstr;

namespace {

// An arm of length 1 with a hand of 0.5 at its tip.
const char* kArm = R"({
  "kind": "rig",
  "colors": { "ink": "#1E2230" },
  "skins": { "skinA": { "shirt": "#FF0000" }, "skinB": { "shirt": "#00FF00" } },
  "bones": [ { "name": "root" },
             { "name": "arm", "parent": "root", "length": 1 },
             { "name": "hand", "parent": "arm", "at": [1, 0], "length": 0.5 } ],
  "parts": [ { "bone": "arm", "width": 0.1, "color": "shirt", "outline": "ink", "outlineWidth": 0.02 },
             { "bone": "hand", "shape": "circle", "at": [0.5, 0], "radius": 0.2, "color": "ink" } ],
  "animations": {
    "flat": { "duration": 1, "bones": { "arm": { "rotate": [[0, 0]] } } },
    "wave": { "duration": 1, "bones": { "arm": { "rotate": [[0, 0], [0.5, 90], [1, 0]] } } },
    "once": { "duration": 0.5, "bones": { "arm": { "rotate": [[0, 0], [0.5, 45]] } },
              "tint": [[0, "#FFFFFF"], [0.5, "#808080"]],
              "events": [ { "t": 0.25, "event": "mid" }, { "t": 0.5, "call": "Ping" } ] },
    "loopy": { "duration": 0.4, "bones": { "hand": { "rotate": [[0, 10]] } },
               "events": [ { "t": 0.2, "event": "tick" } ] },
    "lift": { "duration": 1, "bones": { "hand": { "rotate": [[0, 90]] }, "root": { "translate": [[0, [0, 2]]] } } }
  }
})";

// Registers the same arm twice before each test: T.Arm, which switches animations at once, and
// T.ArmMixed, which blends over 0.2 s. Most tests drive the rig through Advance with exact steps,
// while those about sequences and activation run scene frames. A rig that is not advanced keeps
// its time, and its pose can be read at any moment.
class StickRigTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AnimLibrary::Clear();
        std::vector<std::string> errors;
        ASSERT_TRUE(AnimLibrary::AddFromText("T.Arm", kArm, &errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        // Inserts the mix time right after the opening brace, at index 1, so both rigs share the
        // rest of the data.
        ASSERT_TRUE(AnimLibrary::AddFromText("T.ArmMixed", std::string(kArm).replace(1, 0, "\"mix\": 0.2,"),
                                             &errors));
    }
    void TearDown() override {
        AnimLibrary::Clear();
        SceneFixture::TearDown();
    }
    static StickRig* Make(const std::string& rig = "T.Arm", const char* name = "Figure") {
        GameObject* go = GameObject::Create(name);
        // The probe receives the operations that animation events call, such as the Ping at the
        // end of "once".
        go->AddComponent<Probe>();
        StickRig* r = go->AddComponent<StickRig>();
        r->setStartingAnimation("", true);
        r->setRig(rig);
        return r;
    }
    // The angle of a bone includes those of its parents. Root is not rotated in this data, so for
    // the arm it equals the keyed value. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    static float ArmAngle(const StickRig* r) {
        StickRig::BonePose p;
        EXPECT_TRUE(r->LocalBone("arm", p));
        return p.angle;
    }
};

TEST_F(StickRigTest, AQueuedAnimationFollowsTheOneBeforeIt) {
    StickRig* rig = Make();
    // After a one-shot: it starts when the one-shot ends, taking the overshoot with it.
    ASSERT_TRUE(rig->SetAnimation(0, "once", false));
    ASSERT_TRUE(rig->AddAnimation(0, "wave", true, 0));
    rig->Advance(0.4f);
    EXPECT_EQ(rig->CurrentAnimation(), "once");
    EXPECT_EQ(rig->QueuedCount(), 1);
    // 0.6 s in all against a length of 0.5: the remaining 0.1 s goes to "wave", whose arm is then
    // at 90 * 0.1 / 0.5 = 18 degrees.
    rig->Advance(0.2f);
    EXPECT_EQ(rig->CurrentAnimation(), "wave");
    EXPECT_TRUE(rig->CurrentLoop());
    EXPECT_NEAR(rig->TrackTime(), 0.1f, 1e-5);
    EXPECT_NEAR(ArmAngle(rig), 18, 1e-3);

    // After a loop: at the end of the cycle under way when it was queued (an intro and its loop).
    rig->SetAnimation(0, "loopy", true);
    // At 0.5 s the loop of 0.4 s is in its second cycle, which ends at 0.8 s. The queued one-shot
    // waits for that: still "loopy" at 0.75, and 0.05 s into "once" at 0.85.
    rig->Advance(0.5f);
    rig->AddAnimation(0, "once", false, 0);
    rig->Advance(0.25f);
    EXPECT_EQ(rig->CurrentAnimation(), "loopy");
    rig->Advance(0.1f);
    EXPECT_EQ(rig->CurrentAnimation(), "once");
    EXPECT_NEAR(rig->TrackTime(), 0.05f, 1e-5);

    // With a delay, and two in a row.
    rig->SetAnimation(0, "once", false);
    // The delay counts from the end of "once", so "loopy" starts at 0.5 + 0.3 = 0.8 s. Not looping
    // here, it ends at 1.2 s and "wave" follows, which at 1.25 s is 0.05 s old.
    rig->AddAnimation(0, "loopy", false, 0.3f);
    rig->AddAnimation(0, "wave", true, 0);
    rig->Advance(0.75f);
    EXPECT_EQ(rig->CurrentAnimation(), "once");
    rig->Advance(0.1f);
    EXPECT_EQ(rig->CurrentAnimation(), "loopy");
    rig->Advance(0.4f);
    EXPECT_EQ(rig->CurrentAnimation(), "wave");
    EXPECT_NEAR(rig->TrackTime(), 0.05f, 1e-4);

    // Setting an animation drops what was queued.
    rig->AddAnimation(0, "once", false, 0);
    rig->SetAnimation(0, "flat", true);
    EXPECT_EQ(rig->QueuedCount(), 0);

    // On an empty track a queued animation waits out its delay.
    rig->ClearTrack(0);
    // With nothing playing there is no end to wait for, so the 0.2 s count from this call: not yet
    // at 0.1 s, playing at 0.25 s.
    rig->AddAnimation(0, "once", false, 0.2f);
    rig->Advance(0.1f);
    EXPECT_EQ(rig->CurrentAnimation(), "");
    rig->Advance(0.15f);
    EXPECT_EQ(rig->CurrentAnimation(), "once");
}

TEST_F(StickRigTest, AOneShotHoldsItsLastPoseAndTint) {
    StickRig* rig = Make();
    rig->SetAnimation(0, "once", false);
    rig->Advance(0.3f);
    EXPECT_FALSE(rig->IsComplete());
    // Far past the end at 0.5 s. The animation is complete but stays current, so its last keys
    // still apply: 45 degrees, and the tint #808080, which is 128 / 255.
    rig->Advance(2.0f);
    EXPECT_TRUE(rig->IsComplete());
    EXPECT_EQ(rig->CurrentAnimation(), "once");
    EXPECT_NEAR(ArmAngle(rig), 45, 1e-4);
    EXPECT_NEAR(rig->animationTint().r, 128.0f / 255.0f, 1e-3);
    rig->Advance(5.0f);
    EXPECT_NEAR(ArmAngle(rig), 45, 1e-4);
}

TEST_F(StickRigTest, BonesChainFromTheirParentsAndShapesFollowTheObject) {
    StickRig* rig = Make();
    rig->SetAnimation(0, "once", false);
    rig->Advance(1.0f);
    // With the arm at 45 degrees, its far end, where the hand is attached, lies at (c, s). The
    // hand has no turn of its own in "once", so its tip is 0.5 further along the same line, at 1.5
    // times (c, s).
    const float c = std::cos(45 * Mathf::Deg2Rad), s = std::sin(45 * Mathf::Deg2Rad);
    StickRig::BonePose hand;
    ASSERT_TRUE(rig->LocalBone("hand", hand));
    EXPECT_NEAR(hand.origin.x, c, 1e-4);
    EXPECT_NEAR(hand.origin.y, s, 1e-4);
    EXPECT_NEAR(hand.tip.x, 1.5f * c, 1e-4);
    EXPECT_NEAR(hand.tip.y, 1.5f * s, 1e-4);
    EXPECT_FALSE(rig->LocalBone("tail", hand));

    Transform* t = rig->transform();
    t->setLocalPosition({2, 3, 4});
    // A negative x scale mirrors the figure. The tip goes to x = 2 + (-2) * 1.5c = 2 - 3c and y =
    // 3 + 2 * 1.5s = 3 + 3s.
    t->setLocalScale({-2, 2, 1});
    Vector3 tip = rig->BoneTipWorld("hand");
    EXPECT_NEAR(tip.x, 2 - 3 * c, 1e-4);
    EXPECT_NEAR(tip.y, 3 + 3 * s, 1e-4);
    std::vector<RigShape> shapes = rig->Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].shape, RigPart::Shape::Stroke);
    EXPECT_NEAR(shapes[0].a.x, 2, 1e-4);
    EXPECT_NEAR(shapes[0].b.y, 3 + 2 * s, 1e-4);
    // Widths grow with the object and stay positive when it is mirrored.
    EXPECT_NEAR(shapes[0].width, 0.2f, 1e-5);
    EXPECT_NEAR(shapes[0].outlineWidth, 0.04f, 1e-5);
    EXPECT_EQ(shapes[1].shape, RigPart::Shape::Circle);
    EXPECT_NEAR(shapes[1].radius, 0.4f, 1e-5);
    // The circle sits at 0.5 along the hand, which is also the hand's length, so its centre is the
    // tip.
    EXPECT_NEAR(shapes[1].a.x, tip.x, 1e-4);
    EXPECT_FLOAT_EQ(shapes[1].z, 4);

    // A higher track overrides the bones it keys; clearing it gives them back.
    rig->SetAnimation(1, "lift", true);
    // The pose follows a change of tracks without an Advance in between.
    ASSERT_TRUE(rig->LocalBone("hand", hand));
    // "lift" keys the hand and the root but not the arm, so the arm's 45 degrees still come from
    // track 0 and the hand's 90 are added to them. The root's shift of 2 carries up to the hand's
    // origin.
    EXPECT_NEAR(hand.angle, 45 + 90, 1e-3);
    EXPECT_NEAR(hand.origin.y, 2 + s, 1e-4);
    rig->ClearTrack(1);
    ASSERT_TRUE(rig->LocalBone("hand", hand));
    EXPECT_NEAR(hand.angle, 45, 1e-3);
}

// Starts from the held end of "once" at 45 degrees and blends to "flat" at 0, so the angle shows
// directly how far the blend has come.
TEST_F(StickRigTest, ANewAnimationBlendsInFromTheShownPoseOverTheMixTime) {
    StickRig* rig = Make("T.ArmMixed");
    rig->SetAnimation(0, "once", false);
    rig->Advance(1.0f);
    ASSERT_NEAR(ArmAngle(rig), 45, 1e-3);
    rig->SetAnimation(0, "flat", true);
    // No time has passed since the change, so the shown pose must not jump.
    EXPECT_NEAR(ArmAngle(rig), 45, 1e-3);
    rig->Advance(0.1f);
    // Half of the 0.2 s mix time gives half of the way: 22.5 degrees. Another 0.1 s completes it.
    EXPECT_NEAR(ArmAngle(rig), 22.5f, 1e-3);
    rig->Advance(0.1f);
    EXPECT_NEAR(ArmAngle(rig), 0, 1e-3);
}

TEST_F(StickRigTest, SkinsRecolourTheFigureByName) {
    StickRig* rig = Make();
    ASSERT_TRUE(rig->SetSkin("skinB"));
    EXPECT_EQ(rig->Shapes()[0].color, (Color{0, 1, 0, 1}));
    // "ink" is a colour of the rig and not of a skin, so the outline stays the same whatever skin
    // is worn.
    EXPECT_EQ(rig->Shapes()[0].outline, Color::Hex("#1E2230"));
    LogCapture log;
    // An unknown skin is refused and logged, and the figure keeps the one it wears.
    EXPECT_FALSE(rig->SetSkin("skin9"));
    EXPECT_EQ(rig->skin(), "skinB");
    EXPECT_THAT(log.text(), HasSubstr("no skin \"skin9\""));
    rig->setTint({0.5f, 0.5f, 0.5f, 1});
    // The tint multiplies the skin's colour: green 1 * 0.5.
    EXPECT_NEAR(rig->Shapes()[0].color.g, 0.5f, 1e-5);
    // Also callable by name, as level scenes and animation events do.
    ASSERT_TRUE(rig->CallOperation("SetSkin", CallArg::String("skinA")));
    EXPECT_EQ(rig->skin(), "skinA");
}

TEST_F(StickRigTest, ASequenceWaitingForARigEventResumesWhenThatRigRaisesIt) {
    StickRig* rigA = Make("T.Arm", "A");
    StickRig* rigB = Make("T.Arm", "B");
    Probe* probe = rigA->gameObject()->GetComponent<Probe>();
    std::vector<std::string> steps;
    // The rig and the list are parameters because the lambda object is gone after this statement
    // while the coroutine goes on. The list is a reference and must outlive the waits.
    probe->StartCoroutine([](StickRig* rig, std::vector<std::string>& out) -> Coroutine {
        co_await WaitForEvent{rig, "mid"};
        out.push_back("mid");
        co_await WaitForEvent{rig, "tick"};
        out.push_back("tick");
    }(rigA, steps));
    std::vector<std::string> heard;
    rigA->AddEventListener([&heard](const std::string& n) { heard.push_back(n); });

    // The same event of another rig does not count.
    rigB->SetAnimation(0, "once", false);
    // Plays all of "once" on the other rig, its "mid" at 0.25 s included.
    Seconds(0.5);
    EXPECT_TRUE(steps.empty());

    // On this rig "mid" is due at 0.25 s, Ping at 0.5 s and, after the change to "loopy", "tick"
    // at 0.5 + 0.2 = 0.7 s. The waits below stop at 0.2, 0.3, 0.55 and 0.75 s, on either side of
    // these times.
    rigA->SetAnimation(0, "once", false);
    rigA->AddAnimation(0, "loopy", true, 0);
    Seconds(0.2);
    EXPECT_TRUE(steps.empty());
    Seconds(0.1);
    EXPECT_THAT(steps, testing::ElementsAre("mid"));
    // The event that names an operation calls it on the figure's object.
    Seconds(0.25);
    EXPECT_EQ(probe->countOf("Ping"), 1);
    Seconds(0.2);
    EXPECT_THAT(steps, testing::ElementsAre("mid", "tick"));
    // Listeners also hear the name of an event that calls an operation, in the order the events
    // fire.
    EXPECT_THAT(heard, testing::ElementsAre("mid", "Ping", "tick"));
}

// Uses a temporary assets folder, so the file can be rewritten while a rig is using it. The single
// rotation keys make the angle independent of time: 30 or 60 degrees tells which version of the
// file is in use.
TEST_F(StickRigTest, ReloadReadsTheFileAgainAndStartsOver) {
    std::string saved = Paths::AssetsDir();
    std::string dir = Paths::MakeTempDir("anim");
    std::filesystem::create_directories(dir + "/anim");
    auto write = [&](const std::string& animations) {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before anything reads it.
        std::ofstream(dir + "/anim/Stick.json")
            << R"({ "kind": "rig", "bones": [ { "name": "root", "length": 1 } ], "animations": { )"
            << animations << " } }";
    };
    write(R"("a": { "duration": 1, "bones": { "root": { "rotate": [[0, 30]] } } })");
    Paths::SetAssetsDir(dir);

    StickRig* rig = Make("Stick");
    rig->setStartingAnimation("a", true);
    rig->Initialize();
    EXPECT_EQ(rig->CurrentAnimation(), "a");
    // The first version of the file has no "b", so the call fails until the data is reloaded.
    EXPECT_FALSE(rig->SetAnimation(0, "b", true));

    write(R"("a": { "duration": 1, "bones": { "root": { "rotate": [[0, 60]] } } },
             "b": { "duration": 1, "bones": { "root": { "rotate": [[0, 90]] } } })");
    // Playing an animation does not read the file again: the angle stays 30 although the file now
    // says 60.
    rig->SetAnimation(0, "a", true);
    rig->Advance(0.5f);
    StickRig::BonePose p;
    ASSERT_TRUE(rig->LocalBone("root", p));
    EXPECT_NEAR(p.angle, 30, 1e-4);

    // The animation that was playing is found again by name in the new data and starts from time
    // 0.
    rig->Reload();
    EXPECT_EQ(rig->CurrentAnimation(), "a");
    EXPECT_NEAR(rig->TrackTime(), 0, 1e-6);
    ASSERT_TRUE(rig->LocalBone("root", p));
    EXPECT_NEAR(p.angle, 60, 1e-4);
    EXPECT_TRUE(rig->SetAnimation(0, "b", true));

    // The assets folder is a global setting, so it is put back for the tests that follow, before
    // the temporary one is deleted.
    Paths::SetAssetsDir(saved);
    std::filesystem::remove_all(dir);
}

TEST_F(StickRigTest, AFigureStillHiddenCanBeDressedAndPlaysOnceShown) {
    GameObject* go = GameObject::Create("Hidden");
    go->SetActive(false);
    StickRig* rig = go->AddComponent<StickRig>();
    rig->setStartingAnimation("", true);
    rig->setRig("T.Arm");
    // Skin and animation are accepted while the object is inactive and must still be in place once
    // it is shown.
    EXPECT_TRUE(rig->SetSkin("skinB"));
    EXPECT_TRUE(rig->SetAnimation(0, "wave", true));
    Seconds(0.5);
    // Frames do not move the track of an inactive object, so "wave" will start from its beginning.
    EXPECT_NEAR(rig->TrackTime(), 0, 1e-6);
    go->SetActive(true);
    EXPECT_EQ(rig->CurrentAnimation(), "wave");
    EXPECT_EQ(rig->skin(), "skinB");
    Seconds(0.25);
    // A quarter second into "wave" is about 45 degrees (90 * 0.25 / 0.5). The bound of 30 leaves
    // room for a few frames.
    EXPECT_GT(ArmAngle(rig), 30);
}

TEST_F(StickRigTest, BadRigDataIsReportedWithItsPlace) {
    // A row holds the data, whether a usable rig remains, and a part of the expected message. A
    // wrong part, colour or animation is reported and the rig stays usable; without bones, or with
    // a base that cannot be found, it does not.
    const struct {
        const char* json;
        bool usable;
        const char* error;
    } cases[] = {
        {R"({ "kind": "rig", "bones": [ { "name": "a", "parent": "b" }, { "name": "b" } ] })", true,
         "bones[0] \"a\": the parent \"b\" must be a bone listed before it"},
        {R"({ "kind": "rig", "bones": [ { "name": "a" } ], "parts": [ { "bones": ["a", "z"], "color": "#000000" } ] })",
         true, "parts[0]: no bone \"z\""},
        {R"({ "kind": "rig", "bones": [ { "name": "a" } ], "skins": { "s1": { "shirt": "#FF0000" } },
             "parts": [ { "bone": "a", "color": "band" } ] })",
         true, "colour role \"band\" is neither a rig colour nor in every skin"},
        {R"({ "kind": "rig", "bones": [ { "name": "a" } ], "animations": { "x": { "grey": [[0, 2]] } } })",
         true, "animations: x: grey[0]: grey goes from 0 to 1"},
        {R"({ "kind": "rig", "bones": [ { "name": "a" } ], "animations": { "x": { "bones": { "q": { "rotate": [[0, 1]] } } } } })",
         true, "animations: x: bones: q: no bone \"q\""},
        {R"({ "kind": "rig", "bones": [ { "name": "a" } ],
             "parts": [ { "bone": "a", "shape": "polygon", "points": [[0, 0], [1, 0]], "color": "#000000" } ] })",
         true, "parts[0]: a polygon needs \"points\": a list of at least three [x, y]"},
        {R"({ "kind": "rig", "bones": [ { "name": "a" } ], "animations": { "x": { "show": { "cup": [[0, 1]] } } } })",
         true, "animations: x: show: cup: no part named \"cup\""},
        {R"({ "kind": "rig", "bones": [ { "name": "a" } ], "parts": [ { "name": "cup", "bone": "a", "color": "#000000" } ],
             "animations": { "x": { "show": { "cup": [[0, 1.5]] } } } })",
         true, "animations: x: show: cup[0]: an opacity goes from 0 to 1"},
        {R"({ "kind": "rig", "bones": [] })", false, "bones: a rig needs bones"},
        {R"({ "kind": "rig", "extends": "Nobody", "bones": [ { "name": "a" } ] })", false,
         "extends: no usable rig \"Nobody\""},
    };
    for (const auto& c : cases) {
        // Prints the data of the failing row, as the checks are the same for all of them.
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        EXPECT_EQ(AnimLibrary::AddFromText("T.Loop", c.json, &errors), c.usable);
        std::string joined;
        for (const auto& e : errors) joined += e + "\n";
        EXPECT_THAT(joined, HasSubstr(c.error));
    }
}

// A hand that holds a cup (a filled polygon) only while "drink" plays, fading it out.
const char* kCup = R"({
  "kind": "rig",
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "length": 1 } ],
  "parts": [ { "bone": "arm", "width": 0.1, "color": "#1E2230" },
             { "name": "cup", "hidden": true, "bone": "arm", "shape": "polygon",
               "points": [[1, 0], [1.2, 0], [1.2, 0.3], [1, 0.3]], "color": "#FF0000", "outline": "#000000" },
             { "name": "cup", "hidden": true, "bone": "arm", "shape": "circle", "at": [1.1, 0.35], "radius": 0.05,
               "color": "#FFFFFF" } ],
  "animations": {
    "idle": { "duration": 1, "bones": { "arm": { "rotate": [[0, 0]] } } },
    "drink": { "duration": 1, "bones": { "arm": { "rotate": [[0, 0], [1, 90]] } },
               "show": { "cup": [[0, 1], [0.5, 1], [1, 0]] } }
  }
})";

TEST_F(StickRigTest, NamedPartsShowOnlyWhileAnAnimationShowsThem) {
    std::vector<std::string> errors;
    // The base has to be registered first, because a rig that extends an unknown one is refused.
    ASSERT_TRUE(AnimLibrary::AddFromText("T.Cup", kCup, &errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    // A rig that replaces the parts keeps showing the base's props by name.
    ASSERT_TRUE(AnimLibrary::AddFromText("T.CupLeft",
                                         R"({ "kind": "rig", "extends": "T.Cup", "parts": [
               { "name": "cup", "hidden": true, "bone": "arm", "shape": "circle", "at": [1, 0], "color": "#00FF00" },
               { "bone": "arm", "width": 0.1, "color": "#1E2230" } ] })",
                                         &errors));
    ASSERT_TRUE(errors.empty()) << errors.front();

    StickRig* r = Make("T.Cup");
    ASSERT_TRUE(r->SetAnimation(0, "idle", true));
    r->Advance(0.1f);
    // Hidden parts are left out of the list altogether, not returned with an alpha of 0, so only
    // the arm remains.
    EXPECT_EQ(r->Shapes().size(), 1u);
    EXPECT_FLOAT_EQ(r->PartAlpha("cup"), 0);

    ASSERT_TRUE(r->SetAnimation(0, "drink", false));
    r->Advance(0.25f);
    std::vector<RigShape> shapes = r->Shapes();
    // The arm and both parts named "cup": one name in "show" drives them together.
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[1].shape, RigPart::Shape::Polygon);
    ASSERT_EQ(shapes[1].points.size(), 4u);
    // The cup is held at the tip of the arm, which has turned with the animation.
    EXPECT_NEAR(std::hypot(shapes[1].points[0].x, shapes[1].points[0].y), 1.0f, 1e-4f);
    // After 0.25 s the arm stands at 22.5 degrees, which lifts the corner at (1, 0) to a height of
    // sin 22.5 = 0.38.
    EXPECT_GT(shapes[1].points[0].y, 0.3f);
    EXPECT_FLOAT_EQ(shapes[1].color.a, 1);
    // Fading out: every part of the name at once, the outline too.
    r->Advance(0.5f);
    shapes = r->Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    // At 0.75 s the opacity is halfway between the keys 1 at 0.5 s and 0 at 1 s.
    EXPECT_NEAR(shapes[1].color.a, 0.5f, 0.02f);
    EXPECT_NEAR(shapes[1].outline.a, 0.5f, 0.02f);
    EXPECT_NEAR(shapes[2].color.a, 0.5f, 0.02f);
    r->Advance(0.5f);
    // Past the end the one-shot holds its last key, an opacity of 0, so the cup drops out of the
    // list although "drink" is still current.
    EXPECT_EQ(r->Shapes().size(), 1u);

    StickRig* left = Make("T.CupLeft", "Left");
    ASSERT_TRUE(left->SetAnimation(0, "drink", false));
    left->Advance(0.25f);
    shapes = left->Shapes();
    // The derived rig has two parts of its own in place of the base's three, listed in its own
    // order with the cup first. Bones and animations still come from the base.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].shape, RigPart::Shape::Circle);
    EXPECT_FLOAT_EQ(left->PartAlpha("cup"), 1);
}

// Two files that name each other as their base. Loading must notice the circle and give up, not
// follow it without end.
TEST_F(StickRigTest, RigsThatExtendEachOtherAreRefused) {
    std::string saved = Paths::AssetsDir();
    std::string dir = Paths::MakeTempDir("anim");
    std::filesystem::create_directories(dir + "/anim");
    std::ofstream(dir + "/anim/A.json")
        << R"({ "kind": "rig", "extends": "B", "bones": [ { "name": "a" } ] })";
    std::ofstream(dir + "/anim/B.json")
        << R"({ "kind": "rig", "extends": "A", "bones": [ { "name": "b" } ] })";
    Paths::SetAssetsDir(dir);
    // The rigs are loaded on request, so the capture only has to start before the first lookup.
    LogCapture log;
    EXPECT_FALSE(AnimLibrary::Rig("A"));
    EXPECT_THAT(log.text(), HasSubstr("the rig \"A\" extends itself"));
    // B cannot stand on A either.
    EXPECT_THAT(AnimLibrary::Check("B"), testing::Contains(HasSubstr("no usable rig \"A\"")));
    // Restored here for the same reason as in the reload test: later tests look up their data
    // through this folder.
    Paths::SetAssetsDir(saved);
    std::filesystem::remove_all(dir);
}

}  // namespace
