// The normal family ends at level 120: winning it as a player would (its shipped solution) and
// pressing the win panel's next button opens the coming-soon notice, not a next chapter and not a
// level 121. Its main button closes the notice with the waiting event recorded.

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

int CountLines(const std::string& file, const std::string& needle) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
}

TEST(FamilyEndTest, WinningTheLastNormalLevelShowsTheComingSoonNotice) {
    std::ifstream in(std::string(ZIPLINE_SOURCE_DIR) +
                     "/assets/levels/NormalRemote1/Level 120.solution.json");
    Json actions = Json::parse(in)["actions"];
    ASSERT_FALSE(actions.empty());
    for (Json a : {Json{{"until", "shown:NextLevelButton"}, {"timeout", 10}},
                   Json{{"tap", "NextLevelButton"}}, Json{{"until", "shown:NotiComingSoon"}, {"timeout", 5}},
                   Json{{"wait", 0.5}}, Json{{"expect", {{"screen", "endchapter"}}}},
                   Json{{"tap", "ComingSoonOkButton"}}, Json{{"wait", 1.0}}})
        actions.push_back(a);

    const std::string dir = Paths::MakeTempDir("zipline-family-end");
    const std::string file = dir + "/end.json";
    std::ofstream(file) << Json{{"actions", actions}}.dump(1);
    Ran r = RunGame("--headless --script '" + file + "' --data-dir '" + dir + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ok: {\"screen\":\"endchapter\"}"), std::string::npos) << r.output;

    // The notice's own button, not a level start, follows the win; no chapter 11 notice opens.
    const std::string events = dir + "/analytics.jsonl";
    EXPECT_EQ(CountLines(events, "\"Click_Waiting_EndGame\""), 1);
    EXPECT_EQ(CountLines(events, "level_121"), 0);
    std::ifstream log(dir + "/zipline.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("Level 121"), std::string::npos) << "nothing tries to load a level 121";

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace zr::test
