// Every level asset that ships loads, sets up on the real game scene and passes the checker.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/LevelChecker.h"
#include "core/LevelGenerator.h"
#include "engine/platform/Paths.h"
#include "flow/Controller.h"
#include "flow/GameScenes.h"
#include "services/LevelCatalogue.h"
#include "services/LevelData.h"
#include "support/SceneFixture.h"

using namespace zr;

namespace {

class ShippedLevelsTest : public test::SceneFixture {};

TEST_F(ShippedLevelsTest, EveryPresentLevelPassesTheChecker) {
    ASSERT_TRUE(GameScenes::LoadGame());
    int present = 0;
    for (int m = 0; m < kGameModeCount; ++m) {
        GameMode mode = static_cast<GameMode>(m);
        for (const LevelCheck& c : LevelChecker::CheckFamily(mode)) {
            if (!c.present) continue;
            ++present;
            for (const std::string& e : c.errors) ADD_FAILURE() << LevelAssetName(mode, c.level) << ": " << e;
            // Nothing a player needs to see stands under the HUD.
            for (const std::string& w : c.warnings)
                ADD_FAILURE() << LevelAssetName(mode, c.level) << ": " << w;
        }
    }
    EXPECT_GE(present, 1);
}

TEST_F(ShippedLevelsTest, TheCheckerWarnsAboutObjectsUnderTheHud) {
    namespace fs = std::filesystem;
    std::string dir = Paths::MakeTempDir("zipline-zones");
    fs::create_directories(dir + "/NormalRemote1");
    // Level 1 with a wheel added where each zone is.
    struct Case {
        const char* where;
        const char* position;
        const char* warning;
    };
    const Case cases[] = {
        {"top bar", "[0, 7.5]", "under the top bar"},
        {"bottom buttons", "[-3.0, -6.5]", "under the bottom buttons"},
        {"target board", "[END_X, -0.6]", "stands behind the target board"},
    };
    std::ifstream in(std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/NormalRemote1/Level 1.json");
    std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(GameScenes::LoadGame());
    LevelGenerator::SetLevelsDir(dir);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // A level number of its own each time: the loader keeps the map it loaded last.
        ++number;
        std::string text = level;
        // The wheel goes into the template's "Static" list; the board case puts it over EndPosition.
        auto at = text.find("\"EndPosition\", \"position\": [");
        ASSERT_NE(at, std::string::npos);
        auto x0 = text.find('[', at) + 1;
        std::string endX = text.substr(x0, text.find(',', x0) - x0);
        std::string pos = c.position;
        if (auto p = pos.find("END_X"); p != std::string::npos) pos.replace(p, 5, endX);
        auto insert = text.find("{\"name\": \"StartPosition\"");
        ASSERT_NE(insert, std::string::npos);
        text.insert(insert,
                    "{\"prefab\": \"Obstance\", \"name\": \"Misplaced\", \"position\": " + pos + "}, ");
        std::ofstream(dir + "/NormalRemote1/Level " + std::to_string(number) + ".json") << text;
        LevelCheck check = LevelChecker::Check(GameMode::Normal, number);
        EXPECT_TRUE(check.errors.empty());
        bool warned = false;
        for (const std::string& w : check.warnings)
            warned = warned ||
                     (w.find("Misplaced") != std::string::npos && w.find(c.warning) != std::string::npos);
        std::string all;
        for (const std::string& w : check.warnings) all += w + "\n";
        EXPECT_TRUE(warned) << (all.empty() ? "no warning" : all);
    }
    LevelGenerator::SetLevelsDir("");
    fs::remove_all(dir);
}

}  // namespace
