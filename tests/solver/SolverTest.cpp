// The solver as a level author runs it: the game's executable with --solve, its worker processes,
// the solution file it writes, and that file played back as a script.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Paths.h"
#include "support/GameProcess.h"

namespace zr::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SolverTest : public ::testing::Test {
protected:
    void SetUp() override { dir = Paths::MakeTempDir("zipline-solver-test"); }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // --solve with two workers; extra: more options.
    Ran Solve(const std::string& level, const std::string& out, const std::string& extra = "") {
        return RunGame("--headless --solve " + level + " --workers 2 --out '" + out + "' " + extra);
    }
    std::string dir;
};

// A --solve the solver cannot act on stops at once with the reason and exit status 2.
TEST_F(SolverTest, RefusesWhatItCannotSolve) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {
             Case{"--solve Normal", "--solve needs 2 values"},
             Case{"--solve Normal --budget 5", "--solve needs 2 values"},
             Case{"--solve Sideways 1", "--solve wants a family"},
             Case{"--solve Normal x1", "--solve wants a family"},
             Case{"--solve Normal 999", "there is no level NormalRemote1/Level 999"},
             Case{"--solve-all --workers 0", "--workers wants a whole number from 1"},
         }) {
        SCOPED_TRACE(c.args);
        Ran r = RunGame(std::string("--headless ") + c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// Chapter 1's first two levels, from the level files alone and within the default budget: the
// first is won by the plain play (flagged trivial), the second needs the rope round its wheel.
// The file written replays as a script that expects what the play did.
TEST_F(SolverTest, SolvesTheFirstLevelsAndFlagsTheTrivialOne) {
    struct Case {
        const char* level;
        bool trivial;
    };
    for (Case c : {Case{"Normal 1", true}, Case{"Normal 2", false}}) {
        SCOPED_TRACE(c.level);
        std::string out = dir + "/" + c.level + ".solution.json";
        Ran r = Solve(c.level, out);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("solved: won, 3 stars"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("the budget ran out"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("TRIVIAL") != std::string::npos, c.trivial) << r.output;
        nlohmann::json solution = nlohmann::json::parse(ReadFile(out), nullptr, false);
        ASSERT_TRUE(solution.is_object()) << ReadFile(out);
        // Drag points besides the target: none for the plain play, some round the wheel.
        int points = -1;
        for (const auto& a : solution["actions"])
            if (a.contains("drag")) points = static_cast<int>(a["drag"].size()) - 1;
        if (c.trivial)
            EXPECT_EQ(points, 0);
        else
            EXPECT_GT(points, 0);
        EXPECT_EQ(solution["actions"].back()["expect"]["stars"], 3);
        Ran replay = RunGame("--headless --script '" + out + "'");
        EXPECT_EQ(replay.status, 0) << replay.output;
    }
}

// A bow shooting on its own clock, and every person needed: a steady hold loses people to its
// arrows, so only pulses sent between the shots win.
TEST_F(SolverTest, SolvesALevelOnlyATimedHoldWins) {
    std::filesystem::create_directories(dir + "/levels/NormalRemote1");
    std::ofstream(dir + "/levels/NormalRemote1/Level 1.json") << R"({"name": "Level 1",
      "components": [{"type": "LevelMap", "totalManInHouse": 4, "totalManRequire": 4, "totalManMax": 4}],
      "children": [{"name": "Template", "children": [{"name": "Dynamic"}, {"name": "Static", "children": [
        {"name": "StartPosition", "position": [-2.6, 1.8]}, {"name": "EndPosition", "position": [3.2, -5.0]},
        {"prefab": "StartLedge", "position": [-2.6, 1.8]}, {"prefab": "EndLedge", "position": [3.2, -5.0]},
        {"prefab": "Bow", "name": "Bow", "position": [0.8, -4.4], "rotation": 90, "set": {"Bow": {"reloadTime": 1.5}}},
        {"prefab": "Ledge", "name": "BowStand", "position": [0.8, -5.1],
         "set": {"BoxCollider2D": {"size": [1.0, 0.6]}, "SpriteRenderer": {"size": [1.0, 0.6]}}}]}]}]})";
    std::string out = dir + "/timed.solution.json";
    Ran r = Solve("Normal 1", out, "--levels '" + dir + "/levels'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("solved: won"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the plain play: lost"), std::string::npos) << r.output;
    std::string solution = ReadFile(out);
    // Pulses: holds of a tenth of a second with waits between them.
    EXPECT_NE(solution.find("\"hold\": 0.1"), std::string::npos) << solution;
    EXPECT_NE(solution.find("\"result\": \"won\""), std::string::npos) << solution;
}

// The same seed gives the same play whatever the number of workers.
TEST_F(SolverTest, TheSameSeedGivesTheSameSolution) {
    std::string a = dir + "/a.json", b = dir + "/b.json";
    Ran one = RunGame("--headless --solve Normal 2 --seed 5 --workers 1 --out '" + a + "'");
    Ran three = RunGame("--headless --solve Normal 2 --seed 5 --workers 3 --out '" + b + "'");
    ASSERT_EQ(one.status, 0) << one.output;
    ASSERT_EQ(three.status, 0) << three.output;
    EXPECT_FALSE(ReadFile(a).empty());
    EXPECT_EQ(ReadFile(a), ReadFile(b));
}

// --solve-all over a levels folder whose shipped solution no longer wins: the table says so, the
// CSV has its fixed header, and the exit status fails.
TEST_F(SolverTest, SolveAllReportsAShippedSolutionThatNoLongerWins) {
    std::filesystem::create_directories(dir + "/levels/NormalRemote1");
    std::filesystem::copy_file(std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/NormalRemote1/Level 1.json",
                               dir + "/levels/NormalRemote1/Level 1.json");
    // Released short of the ambulance, the rope never connects.
    std::ofstream(dir + "/levels/NormalRemote1/Level 1.solution.json") << R"({"actions": [
      {"start": {"family": "Normal", "level": 1}}, {"drag": [[0.0, 0.0]]},
      {"until": "level_done", "timeout": 3}]})";
    std::string csv = dir + "/grades.csv";
    Ran r = RunGame("--headless --solve-all --family Normal --budget 20 --workers 2 --levels '" + dir +
                    "/levels' --csv '" + csv + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("NO LONGER WINS"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 of 1 levels solved by the solver alone (1 with 3 stars"), std::string::npos)
        << r.output;
    std::string table = ReadFile(csv);
    EXPECT_EQ(
        table.substr(0, table.find('\n')),
        "family,level,solved,stars,dead,win_share,min_actions,trivial,seconds,has_solution,shipped_wins");
    EXPECT_NE(table.find("\nNormal,1,1,3,0,"), std::string::npos) << table;
    EXPECT_EQ(table.substr(table.size() - 5), ",1,0\n") << table;
}

}  // namespace
}  // namespace zr::test
