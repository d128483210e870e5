// The beams with real rays against real colliders: what stops them, whom they kill, how long
// they are, the delayed laser's phase clock on game time, and the scrolling beam texture.

#include <algorithm>
#include <cmath>
#include <functional>

#include "HazardFixture.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/FrameLoop.h"
#include "objects/Laser.h"
#include "objects/LaserDelay.h"
#include "objects/LaserLine.h"

using namespace zr;
using namespace zr::test;

namespace {

// Places emitters from their prefabs, lets frames run and reads the beam back from its
// LineRenderer: point 0 is the emitter, point 1 the place where the beam ends. Deaths are read
// from the Human standing in the way.
class LaserTest : public HazardFixture {
protected:
    static LineRenderer* Line(GameObject* go) { return go->GetComponent<LineRenderer>(); }
    // Sets a field of the LaserDelay prefab's template, so instances start with it.
    static void DelayTemplate(float delay, float on, float off) {
        // This changes the prefab itself, so it has to run before Place. Lasers that already exist
        // are not touched.
        auto* d = Prefabs::Get("LaserDelay")->GetComponent<LaserDelay>();
        d->delayTime = delay;
        d->onTime = on;
        d->offTime = off;
    }
};

// Each case builds its obstacles in an empty world, places a laser at the same origin and runs one
// frame. That frame must both set the end of the line and decide who dies.
TEST_F(LaserTest, TheBeamStopsAtTheFirstThingItsMaskSeesAndKillsOnlyAPersonThere) {
    struct Case {
        const char* name;
        float degrees;
        // Builds what stands in the way (and sets front and back when people stand there).
        std::function<void()> build;
        // Where the beam should end, from the emitter at (-3, 0).
        Vector2 end;
        // Read only when build sets front. The other cases leave front null, so their false is a
        // filler.
        bool frontPersonDies;
        // -1: mirrored by a flipped scale, as the editor's mirror and a level's scale do it.
        float scaleX = 1;
    };
    // The build functions capture these by reference and fill them in, which is why they are
    // declared before the table.
    Human* front = nullptr;
    Human* back = nullptr;
    const Vector2 origin{-3, 0};
    // The unit direction at 30 degrees, about (0.866, 0.5). With nothing in its way the beam is
    // 100 units long, so from (-3, 0) it ends near (83.6, 50).
    const float c30 = std::cos(Mathf::Deg2Rad * 30), s30 = std::sin(Mathf::Deg2Rad * 30);
    const Case cases[] = {
        {"nothing in its way, turned 30 degrees", 30, [] {}, origin + Vector2{c30, s30} * 100, false},
        {"only the rope, zones and effects in its way", 0,
         [] {
             // The ray crosses these three triggers at x = 0, 1 and 2 and must still run its full
             // length, to x = 97.
             Box("Fall", Layers::NameToLayer("Zone"), {0, 0}, {0.6f, 2});
             Box("Rope", Layers::NameToLayer("Rope"), {1, 0}, {0.1f, 2});
             Box("Spark", Layers::NameToLayer("Effect"), {2, 0}, {0.5f, 0.5f});
         },
         origin + Vector2{100, 0}, false},
        {"a wall shields the person behind it",
         0,
         [&] {
             // The wall is 1 wide and centred on 0, so its near face and the end of the beam are
             // at x = -0.5.
             Wall({0, 0}, {1, 2});
             back = StandingPerson({2, 0});
         },
         {-0.5f, 0},
         false},
        {"a person in front of a wall is struck",
         0,
         [&] {
             // The person's circle has a radius of about 0.25, so the beam ends near x = -0.25. No
             // wall stands between the two people, so the second one survives only because the ray
             // stops at the first.
             front = StandingPerson({0, 0});
             back = StandingPerson({1.5f, 0});
             Wall({3, 0}, {1, 2});
         },
         {-kPersonRadius, 0},
         true},
        {"mirrored, it fires the way it faces and spares whoever stands behind it",
         0,
         [&] {
             // Flipped, the beam runs towards negative x and meets the wall's near face at -5 +
             // 0.5 = -4.5. The person at 0 stands where an unflipped beam would strike.
             Wall({-5, 0}, {1, 2});
             back = StandingPerson({0, 0});
         },
         {-4.5f, 0},
         false,
         -1},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has just set up the world for the first case. Later cases must clear it, or
        // the walls and people of the case before would still block the ray.
        if (!first) {
            FrameLoop::ResetWorld();
            Physics2D::ResetSettings();
        }
        first = false;
        // The people of the last case went with its world. Null also tells the checks below that
        // nobody stands there.
        front = back = nullptr;
        c.build();
        GameObject* laser = Place("Laser", origin, c.degrees);
        laser->transform()->setLocalScale({c.scaleX, 1, 1});
        // The colliders were created and moved just now. Without this sync the ray of the next
        // frame could miss them or meet them at old positions.
        Settle();
        Frame();
        LineRenderer* line = Line(laser);
        // Fatal, because the lines below read points 0 and 1.
        ASSERT_EQ(line->positionCount(), 2);
        EXPECT_NEAR(line->GetPosition(0).x, origin.x, 1e-5f);
        EXPECT_NEAR(line->GetPosition(0).y, origin.y, 1e-5f);
        Vector3 end = line->GetPosition(1);
        EXPECT_NEAR(end.x, c.end.x, 1e-3f);
        EXPECT_NEAR(end.y, c.end.y, 1e-3f);
        if (front) {
            EXPECT_EQ(front->isDead, c.frontPersonDies);
        }
        if (back) {
            EXPECT_FALSE(back->isDead) << "only the first thing on the ray is struck";
        }
    }
}

TEST_F(LaserTest, ADelayOfZeroSwitchesOnInTheFirstFrameAndCastsInTheSecond) {
    DelayTemplate(0, 2, 2);
    Human* h = StandingPerson({1, 0});
    GameObject* go = Place("LaserDelay", {-3, 0});
    auto* laser = go->GetComponent<LaserDelay>();
    Settle();
    EXPECT_FALSE(Line(go)->enabled()) << "hidden until the delay is over";
    Frame();
    EXPECT_TRUE(laser->isOn);
    EXPECT_FALSE(laser->isDelay);
    EXPECT_TRUE(Line(go)->enabled());
    EXPECT_FALSE(h->isDead) << "no ray on the frame that switches on";
    Frame();
    EXPECT_TRUE(h->isDead);
    // The person it kills also stops the beam, at the near edge of the circle: 1 - 0.25 = 0.75.
    EXPECT_NEAR(Line(go)->GetPosition(1).x, 1 - kPersonRadius, 1e-3f);
}

TEST_F(LaserTest, ThePhaseClockRunsDelayOnOffOnAndStandsStillWhenTimeDoes) {
    DelayTemplate(0.5f, 1, 1);
    GameObject* go = Place("LaserDelay", {-3, 0});
    auto* laser = go->GetComponent<LaserDelay>();
    // Mid-phase samples, so a frame more or less at a switch does not matter.
    struct Sample {
        double at;
        bool delay, on;
    };
    // With a delay of 0.5 and phases of 1, the laser is on from 0.5 to 1.5, off until 2.5 and on
    // again until 3.5. Each sample lies at least 0.25 s from a switch.
    const Sample samples[] = {
        {0.25, true, false}, {1.0, false, true}, {1.9, false, false}, {2.8, false, true}};
    double now = 0;
    for (const Sample& s : samples) {
        // Sample times count from the start, so only the difference from the last sample is run.
        Seconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(laser->isDelay, s.delay);
        EXPECT_EQ(laser->isOn, s.on);
        EXPECT_EQ(Line(go)->enabled(), s.on);
    }
    // Paused: a second of frames moves nothing.
    float left = laser->currentTime;
    // currentTime holds what is left of the phase, about 0.7 s here, as 2.8 lies in the on phase
    // that ends at 3.5.
    Time::setTimeScale(0);
    Seconds(1);
    EXPECT_EQ(laser->currentTime, left);
    EXPECT_TRUE(laser->isOn);
    // At half speed what is left of the on phase takes twice as long.
    Time::setTimeScale(0.5f);
    // Seconds counts frames and ignores the time scale. With 0.7 s left this runs 1.3 s, which is
    // 0.65 s of game time, so the beam is still on. The next 0.2 s adds 0.1 s and crosses the
    // switch.
    Seconds(2 * left - 0.1);
    EXPECT_TRUE(laser->isOn);
    Seconds(0.2);
    EXPECT_FALSE(laser->isOn);
}

TEST_F(LaserTest, DisablingAndEnablingRestartsInTheDelayPhaseWithTheLineHidden) {
    DelayTemplate(0.3f, 2, 2);
    // Both ways of switching off must restart the clock alike. The first laser stays in the world,
    // so the second gets its own height.
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object deactivated" : "component disabled");
        GameObject* go = Place("LaserDelay", {-3, wholeObject ? 2.0f : -2.0f});
        auto* laser = go->GetComponent<LaserDelay>();
        // Twice the delay of 0.3 s, so the laser is well into its on phase when it is interrupted.
        Seconds(0.6);
        ASSERT_TRUE(laser->isOn);
        ASSERT_TRUE(Line(go)->enabled());
        if (wholeObject) {
            go->SetActive(false);
            go->SetActive(true);
        } else {
            laser->setEnabled(false);
            laser->setEnabled(true);
        }
        // No frame has run since the laser was enabled again, so the restart cannot be left to the
        // next update.
        EXPECT_TRUE(laser->isDelay);
        EXPECT_FALSE(laser->isOn);
        EXPECT_FLOAT_EQ(laser->currentTime, 0.3f);
        EXPECT_FALSE(Line(go)->enabled());
        // The old beam does not flash when the line shows again.
        EXPECT_EQ(Line(go)->GetPosition(1), Line(go)->GetPosition(0));
        Seconds(0.15);
        EXPECT_TRUE(laser->isDelay) << "the whole delay runs again";
        // Makes 0.45 s since the restart, past the delay of 0.3 s.
        Seconds(0.3);
        EXPECT_TRUE(laser->isOn);
    }
}

TEST_F(LaserTest, EachBeamScrollsItsOwnTextureOnGameTime) {
    GameObject* a = Place("Laser", {-3, 1});
    GameObject* b = Place("LaserDelay", {-3, -1});
    Frame();
    auto* la = a->GetComponent<LaserLine>();
    auto* lb = b->GetComponent<LaserLine>();
    ASSERT_TRUE(la->scrolled() && lb->scrolled());
    EXPECT_NE(la->scrolled(), lb->scrolled());
    EXPECT_EQ(Line(a)->activeMaterial(), la->scrolled()) << "the beam draws the copy that scrolls";
    MaterialPtr shared = Materials::Get("LaserBeam");
    EXPECT_NE(la->scrolled(), shared.get());
    // The frame above may already have moved the offset, so the scroll is measured from here and
    // not from zero.
    Vector2 start = la->scrolled()->mainTextureOffset;
    double t0 = Time::time();
    Seconds(1);
    Time::setTimeScale(0.5f);
    Seconds(1);
    // One second at full speed and one at half speed give about 1.5 s of game time. The measured
    // value is used below so that frame rounding does not upset the comparison.
    float elapsed = static_cast<float>(Time::time() - t0);
    EXPECT_NEAR(elapsed, 1.5f, 0.02f);
    Vector2 moved = la->scrolled()->mainTextureOffset - start;
    // The expected offset is the plain product of speed and time, with no wrapping into the range
    // 0 to 1.
    EXPECT_NEAR(moved.x, la->laserSpeed.x * elapsed, 1e-3f);
    EXPECT_NEAR(moved.y, la->laserSpeed.y * elapsed, 1e-3f);
    EXPECT_EQ(shared->mainTextureOffset, Vector2{}) << "the shared material stays put";
}

TEST_F(LaserTest, BadValuesAreReportedAndMadeSafe) {
    ProblemLog log;
    DelayTemplate(std::nanf(""), 1, 1);
    GameObject* go = Place("LaserDelay", {-3, 0});
    // No frame has run yet, so the bad delay is reported while the instance is being created, and
    // currentTime starts at 0 in its place.
    EXPECT_TRUE(log.contains("delayTime is not a number"));
    EXPECT_FLOAT_EQ(go->GetComponent<LaserDelay>()->currentTime, 0);
    // A position no number can hold: far out under a huge scale.
    GameObject* holder = GameObject::Create("Holder");
    // Together with the local x of 1e10 below this gives a world x of 1e40, beyond the float limit
    // of about 3.4e38.
    holder->transform()->setLocalScale({1e30f, 1e30f, 1});
    GameObject* laser = Place("Laser", {0, 0});
    // With false the laser keeps its local values under the new parent, so the holder's huge scale
    // takes effect.
    laser->SetParent(holder, false);
    laser->transform()->setLocalPosition({1e10f, 0, 0});
    // Several frames, so that a report repeated in each of them would push the count above one.
    Frames(3);
    EXPECT_EQ(
        std::count_if(log.lines.begin(), log.lines.end(),
                      [](const std::string& l) { return l.find("no usable position") != std::string::npos; }),
        1)
        << "once, not every frame";
}

}  // namespace
