// The analytics sink: the level-start names, the JSON lines in the data folder, and a folder that
// cannot be written.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "FlowkitFixture.h"
#include "engine/base/Log.h"

namespace zr::test {
namespace {

class AnalyticsTest : public FlowkitFixture {
protected:
    std::vector<nlohmann::json> FileLines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(Paths::Data(Analytics::kFileName));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, LevelStartNamesCarryVersionFamilyAndThreeDigitLevel) {
    const struct {
        const char* version;
        int level;
        GameMode mode;
        const char* name;
    } cases[] = {
        {"1.0.0", 7, GameMode::Normal, "Version_1_0_0_level_007"},
        {"1.0.0", 42, GameMode::Time, "Version_1_0_0_level_Time_042"},
        {"1.0.0", 120, GameMode::Normal, "Version_1_0_0_level_120"},
        {"1.0.0", 3, GameMode::Challenge, "Version_1_0_0_level_Challenge_003"},
        {"2.10.3", 60, GameMode::Limit, "Version_2_10_3_level_Limit_060"},
    };
    for (const auto& c : cases) {
        Application::SetVersion(c.version);
        Analytics::LogLevel(c.level, c.mode);
        EXPECT_EQ(Analytics::Events().back().name, c.name);
    }
    EXPECT_EQ(Analytics::Events().size(), std::size(cases));
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithTheLocalTime) {
    Analytics::LogEvent("Replay");
    WallClock::Advance(90);
    Analytics::LogLevel(7, GameMode::Normal);
    Analytics::LogEvent("Replay");

    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"name", "Replay"}, {"time", "2026-03-14T09:30:00+01:00"}}));
    EXPECT_EQ(lines[1],
              (nlohmann::json{{"name", "Version_1_0_0_level_007"}, {"time", "2026-03-14T09:31:30+01:00"}}));
    EXPECT_EQ(Analytics::Count("Replay"), 2);
    EXPECT_EQ(Analytics::Events()[1].time, "2026-03-14T09:31:30+01:00");

    // A later run appends to the same file; the memory holds only this run.
    Analytics::Reset();
    Analytics::LogEvent("home_click_update_now");
    EXPECT_EQ(FileLines().size(), 4u);
    EXPECT_EQ(Analytics::Events().size(), 1u);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsAWarningAndTheEventIsKept) {
    // The data folder's name is taken by a plain file, so nothing can be created under it.
    std::string blocker = dir() + "/blocked";
    std::ofstream(blocker) << "x";
    Paths::SetDataDir(blocker);
    LogCapture log;
    Analytics::LogEvent("ADS_REWARD");
    Analytics::LogEvent("ADS_REWARD");
    EXPECT_TRUE(log.contains("ANALYTICS: cannot write"));
    EXPECT_EQ(Analytics::Count("ADS_REWARD"), 2);

    LogCapture refused;
    Analytics::LogEvent("");
    EXPECT_TRUE(refused.contains("ANALYTICS:"));
    EXPECT_EQ(Analytics::Events().size(), 2u);
}

}  // namespace
}  // namespace zr::test
