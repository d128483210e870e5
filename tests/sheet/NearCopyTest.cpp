// Levels too alike: level files in a folder of their own, read as `--check-levels` reads them, and
// the pairs it would report.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "core/LevelChecker.h"
#include "core/LevelGenerator.h"
#include "engine/platform/Paths.h"

namespace zr::test {
namespace {
namespace fs = std::filesystem;

// A level with its start, end and the pieces given (each a JSON node).
std::string Level(const std::string& start, const std::string& end, const std::string& pieces) {
    return R"({"name": "Level", "components": [{"type": "LevelMap", "totalManInHouse": 4, "totalManRequire": 3,
               "totalManMax": 4}],
             "children": [{"name": "Template", "children": [{"name": "Dynamic"}, {"name": "Static", "children": [
               {"name": "StartPosition", "position": )" +
           start + R"(}, {"name": "EndPosition", "position": )" + end + "}, " + pieces + "]}]}]}";
}

const std::string kPieces =
    R"({"prefab": "StartLedge", "position": [-2.6, 1.8]}, {"prefab": "EndLedge", "position": [3.6, -3.0]},
       {"prefab": "OilDrip", "position": [1.6, -0.8]}, {"prefab": "Obstance", "position": [0.9, -2.1]},
       {"prefab": "Thorns", "position": [0.0, -3.9]}, {"prefab": "FallGround", "position": [0, -7.4]},
       {"prefab": "Ledge", "position": [0.0, -4.65], "set": {"SpriteRenderer": {"size": [3.8, 1.1]}}})";

class NearCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = Paths::MakeTempDir("zipline-near-copies");
        LevelGenerator::SetLevelsDir(dir);
    }
    void TearDown() override {
        LevelGenerator::SetLevelsDir("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const char* family, int level, const std::string& text) {
        fs::create_directories(dir + "/" + family + "Remote1");
        std::ofstream(dir + "/" + family + "Remote1/Level " + std::to_string(level) + ".json") << text;
    }
    std::string dir;
};

TEST_F(NearCopyTest, CopiesAreFoundAcrossFamiliesAndDifferentLevelsAreNot) {
    // 1: the original. 2: its wheel nudged (inside a moved group), its thorns moved and a laser
    // added: 7 of 8 objects match. 3: the same stage with the puzzle moved: the wheel and the drip
    // elsewhere, the pit's ledge narrower. 4: the original's end point moved a unit.
    Write("Normal", 1, Level("[-2.6, 1.8]", "[3.6, -3.0]", kPieces));
    std::string nudged = kPieces;
    const std::string wheel = R"({"prefab": "Obstance", "position": [0.9, -2.1]})";
    nudged.replace(
        nudged.find(wheel), wheel.size(),
        R"({"name": "Group", "position": [1, 0], "children": [{"prefab": "Obstance", "position": [0.2, -2.1]}]})");
    nudged.replace(nudged.find("[0.0, -3.9]"), 11, "[0.0, -3.5]");
    Write("Time", 4,
          Level("[-2.6, 1.8]", "[3.6, -3.0]", nudged + R"(, {"prefab": "Laser", "position": [2, 1]})"));
    std::string moved = kPieces;
    moved.replace(moved.find("[0.9, -2.1]"), 11, "[-1.0, -1.0]");
    moved.replace(moved.find("[1.6, -0.8]"), 11, "[3.6, -0.8]");
    moved.replace(moved.find("[3.8, 1.1]"), 10, "[1.0, 1.1]");
    Write("Normal", 2, Level("[-2.6, 1.8]", "[3.6, -3.0]", moved));
    Write("Normal", 3, Level("[-2.6, 1.8]", "[3.6, -2.0]", kPieces));
    // The original mirrored left to right.
    std::string mirror = kPieces;
    for (auto [from, to] :
         {std::pair{"[-2.6,", "[2.6,"}, {"[3.6,", "[-3.6,"}, {"[1.6,", "[-1.6,"}, {"[0.9,", "[-0.9,"}})
        mirror.replace(mirror.find(from), std::string(from).size(), to);
    Write("Limit", 2, Level("[2.6, 1.8]", "[-3.6, -3.0]", mirror));

    std::vector<LevelOutline> levels;
    for (auto [mode, level] : {std::pair{GameMode::Normal, 1},
                               {GameMode::Normal, 2},
                               {GameMode::Normal, 3},
                               {GameMode::Time, 4},
                               {GameMode::Limit, 2},
                               {GameMode::Limit, 7}}) {
        auto o = LevelChecker::Outline(mode, level);
        if (level == 7) {
            EXPECT_FALSE(o) << "no file, no outline";
            continue;
        }
        ASSERT_TRUE(o) << GameModeName(mode) << " " << level;
        levels.push_back(*o);
    }
    std::vector<std::string> found;
    for (const NearCopy& c : LevelChecker::NearCopies(levels)) found.push_back(c.Describe());
    EXPECT_THAT(found, ::testing::ElementsAre(
                           "Normal 1 and Time 4 are near copies (87 % of objects match)",
                           "Normal 1 and Limit 2 are near copies (100 % of objects match, one mirrored)",
                           "Time 4 and Limit 2 are near copies (87 % of objects match, one mirrored)"));
    // The different level still shares its frame: four of seven objects, not enough.
    EXPECT_NEAR(LevelChecker::Likeness(levels[0], levels[1], false), 4.0f / 7.0f, 1e-4f);
    EXPECT_EQ(LevelChecker::Likeness(levels[0], levels[2], false), 0.0f);
}

}  // namespace
}  // namespace zr::test
