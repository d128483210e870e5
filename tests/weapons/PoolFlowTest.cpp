// The projectile pool through the game as a player drives it: a level with a gun firing, then
// its replay button and the way home from the pause panel.

#include <fstream>
#include <sstream>

#include "flow/FlowFixture.h"
#include "objects/Bullet.h"
#include "objects/BulletManager.h"

using namespace zr;
using namespace zr::test;

namespace {

class PoolFlowTest : public ScriptedFlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Chapter 2's walls-and-bullets level, played as level 1.
        std::ifstream in(std::string(ZIPLINE_SOURCE_DIR) + "/assets/levels/NormalRemote1/Level 14.json");
        std::stringstream text;
        text << in.rdbuf();
        WriteLevel(1, text.str());
    }
    static int Flying() {
        int n = 0;
        for (auto& b : BulletManager::Find()->bullets) n += b->IsActive();
        return n;
    }
};

TEST_F(PoolFlowTest, AReplayReusesThePoolAndLeavingTheLevelLeavesNothingFlying) {
    Boot();
    BulletManager* pool = BulletManager::Find();
    ASSERT_TRUE(pool);
    const std::vector<Ref<Bullet>> bullets = pool->bullets;
    ASSERT_FALSE(bullets.empty());
    ASSERT_TRUE(Play(R"({"tap": "PlayButton"}, {"until": "screen:game", "timeout": 2}, {"wait": 1.0})"))
        << Output();
    ASSERT_GE(Flying(), 2) << "the gun fires every 0.45 s";

    ASSERT_TRUE(Play(R"({"tap": "ReplayButton"})")) << Output();
    // The new play's gun fires in its first frame: at most that one shot is out.
    EXPECT_LE(Flying(), 1);
    EXPECT_EQ(BulletManager::Find(), pool);
    EXPECT_EQ(pool->bullets, bullets) << "the same projectiles serve the replay";
    ASSERT_TRUE(Play(R"({"wait": 1.0})")) << Output();
    EXPECT_GE(Flying(), 2) << "the replay's gun fires from the pool";

    ASSERT_TRUE(Play(R"({"tap": "PauseButton"}, {"wait_real": 0.5}, {"tap": "PauseHomeButton"},
        {"until": "screen:home", "timeout": 3})"))
        << Output();
    EXPECT_EQ(Flying(), 0);
    ASSERT_TRUE(Play(R"({"wait": 1.0})")) << Output();
    EXPECT_EQ(Flying(), 0) << "nothing fires once the level is left";
}

}  // namespace
