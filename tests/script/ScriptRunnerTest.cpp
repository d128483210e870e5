// The script runner: actions run over frames, expectations are reported, broken scripts fail
// with a line naming the problem.

#include <gmock/gmock.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"
#include "support/SceneFixture.h"

using namespace zr;
using ::testing::HasSubstr;

namespace {

// Feeds small JSON scripts to a script runner and checks its result, its failure count and the
// text it collected. Run parses the text, applies the preamble and then plays the actions, so
// preferences exist before the first expectation reads them. Time scale and preferences are shared
// state outside the runner, while the limits belong to the runner and are set before Run.
class ScriptRunnerTest : public test::SceneFixture {
protected:
    bool Run(const char* text) {
        nlohmann::json j = nlohmann::json::parse(text);
        std::string error;
        // A non-fatal check, because a fatal GoogleTest assertion cannot be used in a function
        // that returns bool.
        EXPECT_TRUE(ScriptRunner::ApplyPreamble(j, error)) << error;
        runner.setPrint(false);
        return runner.Run(j);
    }
    std::string Output() const { return runner.output(); }
    void TearDown() override {
        // Clears Coin and Name, which would otherwise still be stored after the test.
        PlayerPrefs::DeleteAll();
        SceneFixture::TearDown();
    }
    ScriptRunner runner;
};

TEST_F(ScriptRunnerTest, WaitsRunFramesAndExpectationsReportOkOrFailed) {
    EXPECT_TRUE(Run(R"({"prefs": {"Coin": 40, "Name": "Ann"},
        "actions": [{"wait": 0.5}, {"expect": {"pref": {"key": "Coin", "equals": 40}}}]})"));
    EXPECT_NEAR(Time::time(), 0.5, 1.0 / 60);
    EXPECT_THAT(Output(), HasSubstr("ok: "));
    // This script sets no preferences: "Ann" is still stored from the first run, which is why the
    // message can show it.
    EXPECT_FALSE(
        Run(R"({"actions": [{"expect": {"pref": {"key": "Name", "equals": "Bob"}}}, {"wait": 0.1}]})"));
    EXPECT_THAT(Output(), HasSubstr("FAILED: expected"));
    EXPECT_THAT(Output(), HasSubstr("Name = \"Ann\""));
    EXPECT_EQ(runner.failures(), 1);
}

TEST_F(ScriptRunnerTest, BrokenScriptsFailWithALineNamingTheProblem) {
    struct Case {
        const char* script;
        const char* line;
    };
    for (const Case& c :
         {Case{R"({"actions": [{"jump": 1}]})", "unknown action \"jump\""},
          Case{R"({"actions": [{"wait": "soon"}]})", "expected seconds"},
          Case{R"({"actions": [{"until": "nothing_known", "timeout": 1}]})", "unknown condition"},
          Case{R"({"actions": [{"expect": {"colour": "red"}}]})", "no such value"}}) {
        // A new runner per case keeps the text of an earlier case from satisfying this one's
        // check.
        runner = ScriptRunner();
        EXPECT_FALSE(Run(c.script)) << c.script;
        EXPECT_THAT(Output(), HasSubstr(c.line)) << c.script;
    }
}

TEST_F(ScriptRunnerTest, UntilTimesOutOnTheVirtualClockEvenWhenPaused) {
    int calls = 0;
    ScriptRunner::RegisterCondition("never", [&](const std::string&) {
        ++calls;
        return false;
    });
    Time::setTimeScale(0);
    EXPECT_FALSE(Run(R"({"actions": [{"until": "never", "timeout": 0.5}]})"));
    EXPECT_THAT(Output(), HasSubstr("not reached within"));
    // At 60 frames a second, 0.5 s is 30 frames; one more check at the start gives 31. The
    // tolerance allows for rounding at the deadline.
    EXPECT_NEAR(calls, 31, 1);
}

TEST_F(ScriptRunnerTest, NoScriptCanHang) {
    // A game-time wait while the game stands still fails after the still limit of real time.
    Time::setTimeScale(0);
    runner.stillLimit = 0.2;
    EXPECT_FALSE(Run(R"({"actions": [{"wait": 1.0}]})"));
    EXPECT_THAT(Output(), HasSubstr("game time stood still for 0.2"));
    Time::setTimeScale(1);
    // A script past its real-time limit fails at the action it was on.
    runner = ScriptRunner();
    // Keeps the test short: the 36000 s wait would take over two million frames. Actions are
    // counted from 1, so the message names action 2.
    runner.realLimit = 0.2;
    EXPECT_FALSE(Run(R"({"actions": [{"wait": 0.1}, {"wait": 36000}]})"));
    EXPECT_THAT(Output(), HasSubstr("ran past its real-time limit of 0.2 s, at action 2 (wait)"));
}

}  // namespace
