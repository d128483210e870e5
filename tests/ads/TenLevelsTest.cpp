// Ten levels in a row, played from their shipped solutions as a player would, with the pacing
// set to allow an interstitial at every offer: the count of interstitials never moves while a
// level is being played, moves once at each win, and a replay's offer (made as the level starts
// again) shows nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Paths.h"
#include "support/GameProcess.h"

namespace zr::test {
namespace {

using Json = nlohmann::json;

Json Solution(int level) {
    std::ifstream in(std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/NormalRemote1/Level " +
                     std::to_string(level) + ".solution.json");
    return Json::parse(in);
}

Json Expect(const Json& what) {
    return Json{{"expect", what}};
}

TEST(TenLevelsTest, NoInterstitialOpensWhileALevelIsPlayed) {
    Json actions = Json::array();
    int shown = 0;
    for (int level = 13; level <= 22; ++level) {
        const Json solution = Solution(level);
        for (const Json& a : solution["actions"]) {
            // From the third level on the player goes on with the win panel's next button (the
            // second starts from the replayed first, as a level button would).
            if (a.contains("start") && level > 14) {
                actions.push_back(Json{{"tap", "NextLevelButton"}});
                actions.push_back(Json{{"until", "screen:game"}, {"timeout", 5}});
                actions.push_back(Json{{"wait", 1.5}});
                actions.push_back(Expect({{"level", level}, {"interstitials", shown}}));
                continue;
            }
            actions.push_back(a);
            // Right after the start and all through the play, the count stands.
            if (a.contains("start") || a.contains("drag"))
                actions.push_back(Expect({{"interstitials", shown}}));
        }
        actions.push_back(Expect({{"interstitials", shown}}));
        // The win offers one, which the pacing allows every time.
        actions.push_back(Json{{"until", "shown:NextLevelButton"}, {"timeout", 10}});
        actions.push_back(Expect({{"interstitials", ++shown}}));
        if (level == 13) {
            // Replaying offers one too, but the level is starting: none shows.
            actions.push_back(Json{{"tap", "WinReplayButton"}});
            actions.push_back(Json{{"wait", 1.0}});
            actions.push_back(Expect({{"screen", "game"}, {"interstitials", shown}}));
        }
    }
    Json script = {{"prefs",
                    {{"CurrentLevel", 12},
                     {"AdsSeenRun", 1},
                     {"AdSetting_play", "0,0,0,0,0"},
                     {"AdSetting_time_normal", "0,0,0,0,0"}}},
                   {"actions", actions}};
    const std::string dir = Paths::MakeTempDir("zipline-ten-levels");
    const std::string file = dir + "/ten.json";
    std::ofstream(file) << script.dump(1);
    Ran r = RunGame("--headless --script '" + file + "' --data-dir '" + dir + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ok: {\"interstitials\":10}"), std::string::npos)
        << "ten wins, ten interstitials";
    EXPECT_NE(r.output.find(", 0 failed"), std::string::npos) << r.output;
    std::ifstream log(dir + "/zipline.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ADS: no interstitial while a level is played"), std::string::npos);
    // Each one shown is in the analytics file.
    std::ifstream events(dir + "/analytics.jsonl");
    int recorded = 0;
    for (std::string line; std::getline(events, line);)
        recorded += line.find("\"ADS_INTERSTITIAL\"") != std::string::npos;
    EXPECT_EQ(recorded, 10);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace zr::test
