// The frame animator: events at their times, triggers and flags driving transitions, property
// tracks, returning properties a state stops driving, unscaled time, and bad data.

#include <gmock/gmock.h>

#include "AnimTestComponents.h"
#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Coroutine.h"
#include "engine/time/Time.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Clears AnimLibrary before and after each test, so that data one test registers, such as
// T.Tracks, cannot reach the next. Tests register JSON through Add, build an object through Make
// and then move time on, either with the fixture's frames or by calling Advance on the animator
// directly. The Probe on the object records what the animation events called.
class AnimatorTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AnimLibrary::Clear();
    }
    // The library is emptied first and the scene goes last, the reverse of the order in SetUp.
    void TearDown() override {
        AnimLibrary::Clear();
        SceneFixture::TearDown();
    }
    // ASSERT macros return from the function they stand in, so a failure here ends Add and not the
    // calling test. The streamed errors.front() is evaluated only when the check fails, so an
    // empty list is never read.
    static void Add(const std::string& name, const std::string& text) {
        std::vector<std::string> errors;
        ASSERT_TRUE(AnimLibrary::AddFromText(name, text, &errors)) << name;
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    // An object with a probe and an animator playing `controller`.
    static Animator* Make(const std::string& controller, Probe** probe = nullptr, const char* name = "Obj") {
        GameObject* go = GameObject::Create(name);
        Probe* p = go->AddComponent<Probe>();
        // The caller may pass null when it has no interest in the recorded calls.
        if (probe) *probe = p;
        Animator* a = go->AddComponent<Animator>();
        a->setController(controller);
        return a;
    }
};

// Run has no "loop", so it plays once. Its events cover the very start, two kinds of call (with
// and without an argument), a named event with no call, and an operation that no component answers
// to.
const char* kEvents = R"({
  "kind": "animator",
  "states": [ { "name": "Run", "length": 1,
                "events": [ { "t": 0, "call": "Ping" }, { "t": 0.5, "call": "Ping" },
                            { "t": 0.75, "call": "Say", "arg": "hi" }, { "t": 0.9, "event": "mark" },
                            { "t": 0.95, "call": "Nobody" } ] } ]
})";

TEST_F(AnimatorTest, EventsCallTheirOperationAtTheirTimeAndWakeWaitingSequences) {
    Add("T.Events", kEvents);
    Probe* probe = nullptr;
    Animator* anim = Make("T.Events", &probe);
    bool marked = false;
    // The animator and the flag are passed as parameters, not captured: the lambda object dies at
    // the end of this statement, while a coroutine's parameters live on in its frame. The flag is
    // a reference, so marked must outlive the wait.
    probe->StartCoroutine([](Animator* a, bool& flag) -> Coroutine {
        co_await WaitForEvent{a, "mark"};
        flag = true;
    }(anim, marked));

    // At 0.45 s only the event at 0 has been passed; the next step, to 0.55 s, passes the one at
    // 0.5.
    Seconds(0.45);
    EXPECT_THAT(probe->calls, ElementsAre("Ping"));
    Seconds(0.1);
    ASSERT_THAT(probe->calls, ElementsAre("Ping", "Ping"));
    // Fired in the frame whose step reached 0.5 s, not later.
    EXPECT_GE(probe->times[1], 0.5 - 1e-3);
    // One frame of 1/60 s is the most an event may lag behind its time: 0.5 + 0.0167, plus a
    // millisecond of slack.
    EXPECT_LE(probe->times[1], 0.5 + 1.0 / 60 + 1e-3);

    // Now at 0.85 s: past "Say" at 0.75, still short of "mark" at 0.9.
    Seconds(0.3);
    EXPECT_THAT(probe->calls, ElementsAre("Ping", "Ping", "Say:hi"));
    EXPECT_FALSE(marked);
    // The capture has to be in place before the step to 1.05 s, in which the event at 0.95 names
    // the unknown operation.
    LogCapture log;
    Seconds(0.2);
    EXPECT_TRUE(marked);
    EXPECT_THAT(log.text(), HasSubstr("\"Nobody\""));
    // A one-shot state does not fire again once over.
    Seconds(1.0);
    // Two Pings and one Say; the unknown operation leaves no entry.
    EXPECT_EQ(probe->calls.size(), 3u);

    // Playing the state again starts it over, its start event included.
    anim->Play("Run");
    Frame();
    // Two Pings from the first run and one from the event at 0 of the second.
    EXPECT_EQ(probe->countOf("Ping"), 3);
    EXPECT_LT(anim->stateTime(), 0.05f);
}

TEST_F(AnimatorTest, LoopingStatesFireTheirEventsOncePerCycleEvenInOneLongStep) {
    Add("T.Loop", R"({ "kind": "animator",
        "states": [ { "name": "Spin", "loop": true, "length": 0.4, "events": [ { "t": 0.1, "call": "Ping" } ] } ] })");
    Probe* probe = nullptr;
    Animator* anim = Make("T.Loop", &probe);
    anim->Advance(1.0);  // cycles at 0.1, 0.5, 0.9
    EXPECT_EQ(probe->countOf("Ping"), 3);
    // Time is now 1.05 s. The next event is due at 1.3 s (three cycles of 0.4 plus 0.1), so the
    // count must not move.
    anim->Advance(0.05f);
    EXPECT_EQ(probe->countOf("Ping"), 3);
    anim->Advance(0.3f);  // 1.3
    EXPECT_EQ(probe->countOf("Ping"), 4);
    // The normalized time of a loop is not wrapped: 1.35 / 0.4 = 3.375 means three full cycles and
    // 0.375 of the fourth.
    EXPECT_NEAR(anim->normalizedTime(), 1.35f / 0.4f, 1e-4);
}

// Fire has no transition on Shoot, so a trigger set during it has to wait for Idle. The exitTime
// is a fraction of the state's length: 1 means after the full 0.2 s, not after one second.
const char* kShooter = R"({
  "kind": "animator",
  "parameters": { "Shoot": "trigger" },
  "start": "Idle",
  "states": [ { "name": "Idle", "loop": true, "length": 1 },
              { "name": "Fire", "length": 0.2, "events": [ { "t": 0, "call": "Ping" } ] } ],
  "transitions": [ { "from": "Idle", "to": "Fire", "when": { "Shoot": true } },
                   { "from": "Fire", "to": "Idle", "exitTime": 1 } ]
})";

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
    Add("T.Shooter", kShooter);
    Probe* probe = nullptr;
    Animator* anim = Make("T.Shooter", &probe);
    Frame();
    // Setting a trigger changes no state by itself. It stays readable until a frame evaluates the
    // transitions, and taking one clears it.
    anim->SetTrigger("Shoot");
    EXPECT_TRUE(anim->GetTrigger("Shoot"));
    Frame();
    EXPECT_TRUE(anim->IsInState("Fire"));
    EXPECT_FALSE(anim->GetTrigger("Shoot"));
    // Long enough for Fire to end after 0.2 s and for a trigger left uncleared to fire again,
    // which the count of one Ping rules out.
    Seconds(0.5);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(probe->countOf("Ping"), 1);

    // Set while no transition wants it, a trigger waits; it fires once the state allows it.
    anim->SetTrigger("Shoot");
    Frame();
    // The frame before this has already moved to Fire, so this second trigger finds no transition
    // that asks for it and must survive the next frame.
    anim->SetTrigger("Shoot");
    Frame();
    EXPECT_TRUE(anim->IsInState("Fire"));
    EXPECT_TRUE(anim->GetTrigger("Shoot"));
    // Fire ends within the 0.25 s, Idle takes over and the waiting trigger leads straight back to
    // Fire. The extra frame leaves room for that second transition. Pings so far: one from the
    // first shot and two from this pair.
    Seconds(0.25);
    Frame();
    EXPECT_EQ(probe->countOf("Ping"), 3);
    // The second Fire runs out and no trigger is left, so the animator comes to rest in Idle.
    Seconds(0.5);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(probe->countOf("Ping"), 3);

    // A reset trigger fires nothing.
    anim->SetTrigger("Shoot");
    anim->ResetTrigger("Shoot");
    Seconds(0.2);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(probe->countOf("Ping"), 3);
}

TEST_F(AnimatorTest, APanelClosesThroughItsFlagAndOpensAfreshWhenShownAgain) {
    // The game's own panel data.
    Probe* probe = nullptr;
    // Nothing was added under this name and the library was cleared in SetUp, so the library has
    // to find the data itself. The check on hasController stops the test early if it cannot.
    Animator* anim = Make("Panel", &probe, "Panel");
    GameObject* panel = anim->gameObject();
    ASSERT_TRUE(anim->hasController());
    EXPECT_TRUE(anim->IsInState("Open"));
    // No frame has run yet: setting the controller enters the start state and applies its first
    // pose at once, so the panel is never seen at full size before it opens.
    EXPECT_NEAR(panel->transform()->localScale().x, 0.6f, 1e-4);
    Seconds(0.3);
    EXPECT_TRUE(anim->IsInState("Shown"));
    EXPECT_NEAR(panel->transform()->localScale().x, 1.0f, 1e-4);

    anim->SetBool("Close", true);
    Frame();
    EXPECT_TRUE(anim->IsInState("Close"));
    // Entering Close must not hide the panel yet, or its closing animation would never be seen.
    EXPECT_TRUE(panel->activeSelf());
    Seconds(0.2);
    EXPECT_EQ(probe->countOf("ClosePanel"), 1);
    EXPECT_FALSE(panel->activeSelf());

    // Activation alone restarts the animator, without a frame: it is back in the start state, the
    // flag is cleared and the first pose is applied. If Close stayed true, the panel would shut
    // again as soon as it was shown.
    panel->SetActive(true);
    EXPECT_TRUE(anim->IsInState("Open"));
    EXPECT_FALSE(anim->GetBool("Close"));
    EXPECT_NEAR(panel->transform()->localScale().x, 0.6f, 1e-4);
    Seconds(0.5);
    EXPECT_TRUE(anim->IsInState("Shown"));
    EXPECT_EQ(probe->countOf("ClosePanel"), 1);
}

TEST_F(AnimatorTest, UnscaledModeAnimatesAtTimeScaleZero) {
    Probe* pausedProbe = nullptr;
    // Both objects play the same data and differ only in their update mode, so the difference in
    // the results comes from the clock.
    Animator* game = Make("PausePanel", nullptr, "GameClock");
    Animator* paused = Make("PausePanel", &pausedProbe, "Pause");
    paused->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::setTimeScale(0);

    // At time scale 0 the scaled animator stays on its first pose, scale 0.6, while the unscaled
    // one goes through Open into Shown.
    Seconds(0.3);
    EXPECT_TRUE(game->IsInState("Open"));
    EXPECT_NEAR(game->gameObject()->transform()->localScale().x, 0.6f, 1e-4);
    EXPECT_TRUE(paused->IsInState("Shown"));
    EXPECT_NEAR(paused->gameObject()->transform()->localScale().x, 1.0f, 1e-4);

    // The continue button's closing animation ends in ReturnGame while the game is still paused.
    paused->SetBool("CloseToGame", true);
    Seconds(0.3);
    EXPECT_EQ(pausedProbe->countOf("ReturnGame"), 1);
    // The scale was 0 before the first frame, so game time has not moved at all and can be
    // compared exactly.
    EXPECT_DOUBLE_EQ(Time::time(), 0.0);
}

// A key is a time and a value, with an optional easing of its own such as "Step"; "ease" on a
// track sets the easing there. "path" picks a child by name, and without it the track drives the
// animator's own object. The state Still has no tracks, which makes it the place to see what is
// given back.
const char* kTracks = R"({
  "kind": "animator",
  "start": "All",
  "states": [ { "name": "All", "length": 1, "tracks": [
      { "property": "position", "keys": [[0, [0, 0]], [1, [2, 4]]] },
      { "property": "scale", "keys": [[0, 1], [1, 3]] },
      { "property": "rotation", "keys": [[0, 0], [1, 90]] },
      { "path": "Child", "property": "active", "keys": [[0, true], [0.5, false]] },
      { "property": "color", "keys": [[0, "#000000"], [1, "#FFFFFF"]] },
      { "property": "sprite", "keys": [[0, "a"], [0.5, "b"]] },
      { "property": "field", "component": "Probe", "field": "level", "ease": "InQuad", "keys": [[0, 0], [1, 10]] },
      { "property": "field", "component": "Probe", "field": "count", "keys": [[0, 0], [1, 10]] },
      { "property": "field", "component": "Probe", "field": "offset", "keys": [[0, [0, 0], "Step"], [0.5, [1, -1]]] },
      { "path": "Child", "property": "position", "keys": [[0, [0, 1, 0]], [1, [0, 3, -2]]] } ] },
    { "name": "Still", "length": 1 } ]
})";

// Advances one animator through the rows and compares the properties after each step. The z of 5
// is not in the position keys, so it shows that a two-number key leaves z alone.
TEST_F(AnimatorTest, TracksDriveEachKindOfPropertyWithTheirEasing) {
    Add("T.Tracks", kTracks);
    GameObject* go = GameObject::Create("Obj");
    go->transform()->setLocalPosition({0, 0, 5});
    GameObject* child = GameObject::Create("Child", go);
    Probe* probe = go->AddComponent<Probe>();
    Paint* paint = go->AddComponent<Paint>();
    Animator* anim = go->AddComponent<Animator>();
    anim->setController("T.Tracks");

    struct Row {
        // Added to the time already reached, so steps of 0.25, 0.5 and 1 land on 0.25, 0.75 and
        // 1.75 s.
        float step;
        Vector3 pos, scale;
        float angle, grey, level;
        int count;
        Vector2 offset;
        bool childActive;
        const char* sprite;
        float childY, childZ;
    };
    // At 0.25 s, InQuad gives level 10 * 0.25 * 0.25 = 0.625, while the linear count is 2.5 and
    // rounds to 3; at 0.75 s it is 7.5 and rounds to 8. The Step key holds offset at zero until
    // 0.5 s instead of blending. The last row is past the end at 1 s, where the final keys hold.
    const Row rows[] = {
        {0.25f, {0.5f, 1, 5}, {1.5f, 1.5f, 1}, 22.5f, 0.25f, 0.625f, 3, {0, 0}, true, "a", 1.5f, -0.5f},
        {0.5f, {1.5f, 3, 5}, {2.5f, 2.5f, 1}, 67.5f, 0.75f, 5.625f, 8, {1, -1}, false, "b", 2.5f, -1.5f},
        {1.0f, {2, 4, 5}, {3, 3, 1}, 90, 1, 10, 10, {1, -1}, false, "b", 3, -2},
    };
    for (const Row& r : rows) {
        anim->Advance(r.step);
        SCOPED_TRACE(testing::Message() << "at " << anim->stateTime() << " s");
        Vector3 p = go->transform()->localPosition();
        EXPECT_NEAR(p.x, r.pos.x, 1e-4);
        EXPECT_NEAR(p.y, r.pos.y, 1e-4);
        // A position keyed as [x, y] keeps the z it found.
        EXPECT_NEAR(p.z, r.pos.z, 1e-4);
        Vector3 s = go->transform()->localScale();
        EXPECT_NEAR(s.x, r.scale.x, 1e-4);
        EXPECT_NEAR(s.y, r.scale.y, 1e-4);
        // A single number as scale applies to x and y, while z stays 1.
        EXPECT_NEAR(s.z, r.scale.z, 1e-4);
        EXPECT_NEAR(go->transform()->localEulerAngles().z, r.angle, 1e-2);
        EXPECT_NEAR(paint->color.r, r.grey, 1e-3);
        EXPECT_EQ(paint->sprite, r.sprite);
        EXPECT_NEAR(probe->level, r.level, 1e-3);
        EXPECT_EQ(probe->count, r.count);
        EXPECT_NEAR(probe->offset.x, r.offset.x, 1e-5);
        EXPECT_NEAR(probe->offset.y, r.offset.y, 1e-5);
        EXPECT_EQ(child->activeSelf(), r.childActive);
        EXPECT_NEAR(child->transform()->localPosition().y, r.childY, 1e-4);
        EXPECT_NEAR(child->transform()->localPosition().z, r.childZ, 1e-4);
    }
}

// Gives the object values that differ from the keys, lets the tracks overwrite them, then changes
// to a state without tracks.
TEST_F(AnimatorTest, APropertyAStateStopsDrivingReturnsToItsValueAndOthersAreLeftAlone) {
    Add("T.Tracks", kTracks);
    GameObject* go = GameObject::Create("Obj");
    go->transform()->setLocalPosition({5, 5, 0});
    GameObject* child = GameObject::Create("Child", go);
    Paint* paint = go->AddComponent<Paint>();
    paint->sprite = "own";
    go->AddComponent<Probe>()->level = 7;
    Animator* anim = go->AddComponent<Animator>();
    // The object's own values must be set before this, because the first pose is applied at once
    // and would otherwise be what there is to return to.
    anim->setController("T.Tracks");
    // At 0.75 s the child has been switched off (key at 0.5) and the position is (1.5, 3), so each
    // value checked below has really been changed.
    anim->Advance(0.75f);
    ASSERT_FALSE(child->activeSelf());

    anim->Play("Still");
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{5, 5, 0}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(paint->sprite, "own");
    EXPECT_FLOAT_EQ(go->GetComponent<Probe>()->level, 7);

    // Once given back, a property is the game's again.
    go->transform()->setLocalPosition({7, 7, 0});
    anim->Advance(0.5f);
    // If the animator still held the first saved values, entering a state without tracks would put
    // the object back at (5, 5, 0).
    anim->Play("Still");
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{7, 7, 0}));
}

TEST_F(AnimatorTest, BadDataIsReportedWithItsPlaceAndTheRestStillPlays) {
    std::vector<std::string> errors;
    // The result is true although errors are listed: it tells whether usable data remains, not
    // whether the text was free of mistakes.
    ASSERT_TRUE(AnimLibrary::AddFromText("T.Bad", R"({
      "kind": "animator", "parameters": { "Go": "bool", "Odd": 3 },
      "states": [ { "name": "A", "length": 1, "tracks": [
                      { "property": "wobble", "keys": [[0, 1]] },
                      { "property": "color", "keys": [[0, "#GG0000"]] },
                      { "property": "scale", "keys": [[0, 1], [-1, 2], [1, 2]] } ] } ],
      "transitions": [ { "from": "A", "to": "Nowhere", "when": { "Go": true } },
                       { "from": "A", "to": "A" } ] })",
                                         &errors));
    // Joined into one text so that the checks depend neither on the order of the messages nor on
    // their number.
    std::string joined;
    for (const auto& e : errors) joined += e + "\n";
    EXPECT_THAT(joined, HasSubstr("parameters: Odd"));
    EXPECT_THAT(joined, HasSubstr("states[0] \"A\": tracks[0]: unknown property \"wobble\""));
    EXPECT_THAT(joined, HasSubstr("tracks[1]: keys[0]: bad colour"));
    EXPECT_THAT(joined, HasSubstr("keys[1]: a key's time cannot be negative"));
    EXPECT_THAT(joined, HasSubstr("transitions[0]: no state \"Nowhere\""));
    EXPECT_THAT(joined, HasSubstr("transitions[1]: a transition needs conditions"));

    Animator* anim = Make("T.Bad");
    anim->Advance(0.5f);
    // Only the key at -1 is dropped from the scale track. The keys 0 -> 1 and 1 -> 2 remain and
    // give 1.5 halfway.
    EXPECT_NEAR(anim->gameObject()->transform()->localScale().x, 1.5f, 1e-4);

    // Unusable data: no animator data at all, and the animator stays harmless.
    EXPECT_FALSE(AnimLibrary::AddFromText("T.Empty", R"({ "kind": "animator", "states": [] })"));
    EXPECT_FALSE(AnimLibrary::AddFromText("T.Broken", "{ not json"));
    LogCapture log;
    Animator* none = Make("NoSuchController", nullptr, "Orphan");
    none->SetBool("Close", true);
    none->SetTrigger("Close");
    none->Play("Open");
    Frames(3);
    EXPECT_FALSE(none->hasController());
    EXPECT_THAT(log.text(), HasSubstr("ANIM: no animation data \"NoSuchController\""));
    // Reported once, not on every call.
    size_t first = log.text().find("has no controller");
    // Needed before the second search: npos + 1 wraps to 0, so a missing message would make the
    // next check pass.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.text().find("has no controller", first + 1), std::string::npos);
}

}  // namespace
