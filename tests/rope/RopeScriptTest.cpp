// The rope's script actions: `drag` through points and named points, `rope_connected`, and the
// `rope` expectation, played by the script runner on the rope stage.

#include <gmock/gmock.h>

#include "engine/script/ScriptRunner.h"
#include "rope/RopeFixture.h"
#include "support/QuietScript.h"

namespace zr::test {
namespace {

using ::testing::HasSubstr;

// Plays JSON scripts against a live rope stage, then compares the runner's verdict and text with
// the rope's own state. RunScript returns whether the script succeeded, while Output() holds the
// lines that explain a failure or a note. Stage changes such as obstacles, a length limit or a
// finished level are made before the script that depends on them.
class RopeScript : public RopeFixture, public QuietScript {};

TEST_F(RopeScript, ADragTracesItsPointsAndConnectsAtTheTarget) {
    // The rope starts with 2 points. Swinging the head down past this obstacle adds one node and
    // two points, hence 4. Dragging back through (2.5, 2.0) takes the bend off again before the
    // head connects.
    Round({0, 0.6f}, 0.5f);
    EXPECT_TRUE(RunScript(R"({"actions": [
        {"drag": [[2.5, 2.0], [2.5, -0.6]]},
        {"expect": {"rope": {"connected": false, "points": 4, "nodes": 1}}},
        {"drag": [[2.5, 2.0], "hand", "target"], "speed": 12},
        {"until": "rope_connected", "timeout": 1},
        {"expect": {"rope": {"connected": true, "points": 2, "nodes": 0}}}
    ]})"))
        << Output();
    EXPECT_EQ(Head(), kTarget);
    EXPECT_FALSE(rope->isMoving);
}

TEST_F(RopeScript, NamedPointsAndAWrongExpectation) {
    // The drag itself works and 2 points is right. The script fails because the rope is not
    // connected.
    EXPECT_FALSE(RunScript(R"({"actions": [
        {"drag": ["hand", [0.5, 0.5]]},
        {"expect": {"rope": {"connected": true, "points": 2}}}
    ]})"));
    EXPECT_THAT(Output(), HasSubstr("FAILED: expected"));
    EXPECT_THAT(Output(), HasSubstr("connected: false, points: 2, nodes: 0"));
    EXPECT_NEAR((Head() - Vector2{0.5f, 0.5f}).magnitude(), 0.0f, 0.05f);
}

TEST_F(RopeScript, RefusedPressesAndBadArgumentsFailWithTheReason) {
    struct Case {
        const char* script;
        const char* line;
    };
    rope->active = false;
    EXPECT_FALSE(RunScript(R"({"actions": [{"drag": [[0, 0]]}]})"));
    EXPECT_THAT(Output(), HasSubstr("refused: the rope does not take drags now"));
    // Restored first, so that the next refusal comes from the finished level and not from the
    // inactive rope.
    rope->active = true;
    FinishLevel();
    EXPECT_FALSE(RunScript(R"({"actions": [{"drag": [[0, 0]]}]})"));
    EXPECT_THAT(Output(), HasSubstr("refused: the level is done"));
    ReopenLevel();
    for (const Case& c : {Case{R"({"actions": [{"drag": []}]})", "expected a list of points"},
                          Case{R"({"actions": [{"drag": [[1]]}]})", "not a point"},
                          Case{R"({"actions": [{"drag": [[1, 1]], "speed": 0}]})", "\"speed\" must be"},
                          Case{R"({"actions": [{"drag": ["nowhere"]}]})", "no point named \"nowhere\""}}) {
        EXPECT_FALSE(RunScript(c.script)) << c.script;
        EXPECT_THAT(Output(), HasSubstr(c.line)) << c.script;
    }
    // A failed drag lets go of the pointer; the release lands in the next frame.
    Frame();
    EXPECT_FALSE(rope->isMoving);
}

TEST_F(RopeScript, ADragThatCannotArriveNotesItAndGoesOn) {
    // The first point is about 5.66 from the hand at (-2, 2), far past the limit of 2. Missing it
    // gives a note, not a failure, so the script still succeeds.
    rope->isLimitRope = true;
    rope->maxRopeLength = 2;
    EXPECT_TRUE(RunScript(R"({"actions": [{"drag": [[2, -2], [-2, 1]]}]})")) << Output();
    EXPECT_THAT(Output(), HasSubstr("note: drag: the head did not reach point 1"));
    EXPECT_LE(rope->GetRopeLength(), 2.0f + 1e-3f);
}

}  // namespace
}  // namespace zr::test
