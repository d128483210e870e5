// The three sandbox scenes load by name as the script runner loads them, cleanly, and each shows
// its pieces at work: a block falling upwards, platforms on their loops and the ball-started one
// running, and an obstacle erased through the on-screen button and a tap.

#include "BlocksFixture.h"
#include "core/GameplayController.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "flow/GameScenes.h"
#include "objects/Block.h"
#include "objects/MoveablePlatform.h"
#include "objects/TouchMove.h"

using namespace zr;
using namespace zr::test;

namespace {

// Loads the three sandbox scenes one after another within a single test and lets each run long
// enough for its pieces to act. Every block opens its own problem log before loading, so warnings
// from the load count as well as those from play, and the world is reset before the second and
// third scenes. The fixture installs the input and resets it on both sides of the test, so no
// pointer state leaks in or out.
class BlockSandboxTest : public BlocksFixture {
protected:
    void SetUp() override {
        BlocksFixture::SetUp();
        Input::Install();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        BlocksFixture::TearDown();
    }
    // Takes a screen point, not a world point, and gives the press and the release a frame each.
    static void TapScreen(Vector2 screen) {
        Input::SimulatePointerDown(screen);
        Frame();
        Input::SimulatePointerUp(screen);
        Frame();
    }
};

TEST_F(BlockSandboxTest, EachSandboxLoadsCleanlyAndItsPiecesAct) {
    {
        SCOPED_TRACE("block_sandbox");
        ProblemLog log;
        ASSERT_TRUE(GameScenes::LoadNamed("block_sandbox"));
        GameObject* up = GameObject::Find("Up");
        ASSERT_TRUE(up);
        float y = up->transform()->position().y;
        Seconds(0.3);
        // The block has to climb more than 0.2 units in 0.3 seconds.
        EXPECT_GT(up->transform()->position().y, y + 0.2f);
        EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
    }
    {
        SCOPED_TRACE("platform_sandbox");
        // Without the reset, pieces of the previous scene could be found by the searches below.
        FrameLoop::ResetWorld();
        ProblemLog log;
        ASSERT_TRUE(GameScenes::LoadNamed("platform_sandbox"));
        std::vector<MoveablePlatform*> loops = World::FindObjectsOfType<MoveablePlatform>();
        ASSERT_EQ(loops.size(), 3u);
        TouchMove* lift = World::FindObjectOfType<TouchMove>();
        ASSERT_TRUE(lift);
        Seconds(1.5);
        for (MoveablePlatform* p : loops) EXPECT_TRUE(p->canMove && p->pathTween().IsPlaying()) << p->name();
        EXPECT_TRUE(lift->isTouchBall) << "the ball falls onto the lift";
        EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
    }
    {
        SCOPED_TRACE("erase_sandbox");
        FrameLoop::ResetWorld();
        ProblemLog log;
        ASSERT_TRUE(GameScenes::LoadNamed("erase_sandbox"));
        Frame();
        GameObject* button = GameObject::Find("EraseButton");
        GameObject* crate = GameObject::Find("Crate");
        ASSERT_TRUE(button && crate);
        Vector2 at;
        // The tap point comes from the button's own place on screen, so the layout can change
        // without breaking the test.
        ASSERT_TRUE(Input::ScreenPointOf(button, at));
        TapScreen(at);
        // The button tap must arm the booster first; only then does the tap on the crate erase it.
        ASSERT_TRUE(GameplayController::instance && GameplayController::instance->isBoosting);
        TapScreen(Camera::main()->WorldToScreenPoint(crate->transform()->position()).xy());
        Seconds(1);
        EXPECT_FALSE(crate->activeSelf());
        EXPECT_FALSE(GameplayController::instance->isBoosting);
        EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
    }
}

}  // namespace
