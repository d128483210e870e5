// The game's executable as a person starts it: a malformed command line or script is refused with
// the problem and exit status 2 before anything runs, and a headless run leaves no temporary
// folder behind.

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Paths.h"
#include "support/GameProcess.h"

namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

using zr::test::Ran;

// Runs the built game with args (a shell word list) and TMPDIR set to tmp.
Ran Zipline(const std::string& args, const std::string& tmp) {
    // The quotes keep a path with spaces as one word. args goes in unquoted, so a caller must
    // quote its own paths, as Script does.
    return zr::test::RunGame(args, "TMPDIR='" + tmp + "'");
}

// Each test has its own folder, which holds its scripts and is also the game's TMPDIR. A test that
// looks for leftovers there must therefore write no script of its own.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { tmp = zr::Paths::MakeTempDir("zipline-cli-test"); }
    void TearDown() override {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // game starts. The path comes back quoted, ready for the command line. A second script of the
    // same name would overwrite the first.
    std::string Script(const std::string& name, const std::string& text) {
        std::string path = tmp + "/" + name;
        std::ofstream(path) << text;
        return "'" + path + "'";
    }
    std::string tmp;
};

TEST_F(CommandLineTest, MalformedOptionsArePointedOutWithExitTwo) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {
             // The long numbers test overflow: 9223372036854775808 is 2^63, one above the largest
             // signed 64-bit value, and the twenty nines exceed even an unsigned 64-bit one.
             Case{"--headless --frames abc", "--frames wants a whole number from 0"},
             Case{"--headless --seed abc", "--seed wants a whole number"},
             Case{"--headless --level -1 --replay-solutions", "--level wants a whole number from 1"},
             Case{"--headless --frames 99999999999999999999", "got 99999999999999999999"},
             Case{"--headless --seed 9223372036854775808", "--seed wants a whole number"},
             Case{"--headless --no-such-option", "unknown option --no-such-option"},
             Case{"--headless stray", "unexpected argument \"stray\""},
             Case{"--headless --data-dir", "--data-dir needs a value"},
             Case{"--headless=yes", "--headless takes no value"},
         }) {
        SCOPED_TRACE(c.args);
        Ran r = Zipline(c.args, tmp);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.message));
        EXPECT_THAT(r.output, HasSubstr("zipline --help lists every option"));
    }
}

TEST_F(CommandLineTest, BrokenScriptsAreRefusedBeforeTheyRun) {
    // The file is valid JSON padded with 9 x 1048576 = 9437184 spaces, so its size alone is what
    // puts it over the limit of 8388608. The inner block closes the stream before the game reads
    // the file.
    const std::string bigFile = tmp + "/big.json";
    {
        std::ofstream big(bigFile);
        big << "{\"actions\": [" << std::string(9u << 20, ' ') << "]}";
    }
    struct Case {
        // Owned, because Script returns a temporary that a plain pointer would outlive. The
        // messages are literals and need no copy.
        std::string script;
        const char* message;
    };
    // The object around these 100 arrays is a level too, hence 101 in the message.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    for (const Case& c : {
             // /dev/zero never ends, so it has to be refused by its kind and not by reading it.
             // The width 4294967312 is 2^32 + 16, which would pass as 16 if cut to 32 bits.
             // Actions are counted from 1, so the wait of 86400 is action 2.
             Case{"/dev/zero", "not a regular file"},
             Case{"'" + bigFile + "'", "larger than 8388608 bytes"},
             Case{Script("deep.json", "{\"actions\": " + deep + "}"), "nested 101 levels deep"},
             Case{Script("far.json", R"({"actions": [{"drag": [[0, 0], [1e9, 2]]}]})"),
                  "more than 100 world units from the centre"},
             Case{Script("hold.json", R"({"actions": [{"hold": 1e12}]})"), "(hold) lasts longer than 3600 s"},
             Case{Script("wait.json", R"({"actions": [{"wait": 1}, {"wait": 86400}]})"),
                  "action 2 (wait) lasts longer"},
             Case{Script("until.json", R"({"actions": [{"until": "won", "timeout": 1e9}]})"),
                  "\"timeout\" lasts"},
             Case{Script("shot.json", R"({"actions": [{"shot": {"name": "a", "size": [4294967312, 64]}}]})"),
                  "expected a size [width, height] in pixels"},
             Case{Script("two.json", R"({"actions": [{"wait": 1, "hold": 2}]})"),
                  "names two actions (\"hold\" and \"wait\")"},
             Case{Script("level.json", R"({"actions": [{"start": {"family": 3, "level": 1}}]})"),
                  "(start): expected {\"family\": F, \"level\": N}"},
             Case{Script("pref.json", R"({"prefs": {"Coin": 99999999999}, "actions": []})"),
                  "pref \"Coin\" does not fit an integer"},
         }) {
        SCOPED_TRACE(c.script);
        Ran r = Zipline("--headless --script " + c.script, tmp);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.message));
        // Refused before the game started: no frame ran.
        EXPECT_THAT(r.output, Not(HasSubstr("SCENE: loaded"))) << r.output;
    }
}

TEST_F(CommandLineTest, HeadlessRunsLeaveNoTemporaryFolder) {
    // The file name contains a space, so the script argument below is wrapped in quotes.
    const std::string solution =
        std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/NormalRemote1/Level 1.solution.json";
    // The braces must hold a single type for the loop to deduce, so the plain literals are made
    // strings explicitly. The runs share one folder, so whatever an early run leaves also fails
    // the later ones.
    for (const std::string& args :
         {std::string("--headless --frames 3"), "--headless --script '" + solution + "'",
          std::string("--headless --replay-solutions --level 1")}) {
        SCOPED_TRACE(args);
        Ran r = Zipline(args, tmp);
        EXPECT_EQ(r.status, 0) << r.output;
        // Names are collected rather than counted, so that a failure shows what was left.
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
        EXPECT_THAT(left, ::testing::IsEmpty());
    }
}

}  // namespace
