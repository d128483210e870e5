// A level file opened as a player opens it, `zipline --open FILE`, in a data folder of its own:
// it is checked, stored in "My levels" and played by its own solution; its stars are its own.
// Files that break the rules, or levels that cannot be played, are refused and leave nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "support/GameProcess.h"

using namespace zr;
using namespace zr::test;

namespace {

const std::string kFixture = std::string(ZIPLINE_SOURCE_DIR) + "/tests/editor/fixtures/wheel.zipline";

class OpenLevelTest : public ::testing::Test {
protected:
    void SetUp() override { dir = Paths::MakeTempDir("zipline-open"); }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Ran Open(const std::string& file) {
        return RunGame("--headless --data-dir '" + dir + "' --open '" + file + "'");
    }
    std::string Prefs() { return RunGame("--data-dir '" + dir + "' --prefs-dump").output; }
    std::string Write(const std::string& name, const nlohmann::json& j) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << j.dump();
        return path;
    }
    std::string dir;
};

TEST_F(OpenLevelTest, AFileFromAnotherPlayerIsStoredAndWonInMyLevelsOnly) {
    Ran r = Open(kFixture);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"Round the wheel\" by Ana is my level 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("its solution won 3 stars"), std::string::npos) << r.output;
    std::string prefs = Prefs();
    EXPECT_NE(prefs.find("MyLevelStar_"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("MyLevels"), std::string::npos) << prefs;
    // The catalogue's progress and the coins are not touched by a level of the player's own.
    EXPECT_EQ(prefs.find("CurrentLevel"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("StarLevel"), std::string::npos) << prefs;
    // Opening it again keeps one entry.
    ASSERT_EQ(Open(kFixture).status, 0);
    std::ifstream f(kFixture);
    nlohmann::json j = nlohmann::json::parse(f);
    j["title"] = "Second";
    Ran second = Open(Write("second.zipline", j));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("is my level 2"), std::string::npos) << second.output;
}

TEST_F(OpenLevelTest, RefusedFilesSayWhyAndStoreNothing) {
    std::ifstream f(kFixture);
    nlohmann::json good = nlohmann::json::parse(f);
    nlohmann::json unplayable = good;
    // More people asked for than the level holds: only setting the level up shows it.
    unplayable["level"]["components"][0]["totalManRequire"] = 5;
    unplayable["level"]["components"][0]["totalManMax"] = 5;
    nlohmann::json losing = good;
    losing["solution"] = nlohmann::json::array({{{"wait", 0.5}}, {{"expect", {{"result", "won"}}}}});
    struct Case {
        const char* what;
        std::string path;
        const char* said;
        int status;
    };
    const std::vector<Case> cases = {
        {"missing", dir + "/none.zipline", "cannot read", 2},
        {"a folder", dir, "cannot read", 2},
        {"hostile", Write("hostile.zipline", {{"zipline", 1}, {"title", "x"}}), "is refused", 2},
        {"unplayable", Write("unplayable.zipline", unplayable), "does not play", 2},
    };
    for (const Case& c : cases) {
        Ran r = Open(c.path);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.what << "\n" << r.output;
    }
    EXPECT_EQ(Prefs().find("MyLevels"), std::string::npos) << "nothing refused was listed";
    // A file whose solution does not win it is stored (the player may still win it) but the
    // run says so and fails.
    Ran lost = Open(Write("losing.zipline", losing));
    EXPECT_EQ(lost.status, 1) << lost.output;
    EXPECT_NE(lost.output.find("FAILED"), std::string::npos) << lost.output;
}

// A level opened but not yet won shows no stars; the player wins it from the list by hand, and
// the list then shows its three stars. No coins come of it.
TEST_F(OpenLevelTest, APlayerPlaysAnOpenedLevelFromMyLevelsAndSeesItsStars) {
    std::ifstream f(kFixture);
    nlohmann::json j = nlohmann::json::parse(f);
    j["solution"] = nlohmann::json::array({{{"wait", 0.1}}});
    Ran open = Open(Write("unsolved.zipline", j));
    ASSERT_NE(open.output.find("is my level 1"), std::string::npos) << open.output;
    EXPECT_EQ(open.status, 1) << "a solution that does not win fails the run";
    EXPECT_EQ(Prefs().find("MyLevelStar_"), std::string::npos) << "not won yet";
    Ran play = RunGame("--headless --data-dir '" + dir + "' --script '" + std::string(ZIPLINE_SOURCE_DIR) +
                       "/tests/editor/fixtures/play_from_my_levels.json'");
    EXPECT_EQ(play.status, 0) << play.output;
    std::string prefs = Prefs();
    EXPECT_NE(prefs.find("MyLevelStar_"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("StarLevel1"), std::string::npos) << prefs;
}

}  // namespace
