// Every level asset that ships loads, sets up on the real game scene and passes the checker.

#include <gtest/gtest.h>

#include "core/LevelChecker.h"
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
        }
    }
    EXPECT_GE(present, 1);
}

}  // namespace
