// Every hazard's sandbox scene loads by its file name as the script runner loads it, cleanly,
// and its hazard kills one of the people standing in it within a few seconds.

#include "HazardFixture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/World.h"
#include "flow/GameScenes.h"

using namespace zr;
using namespace zr::test;

namespace {

class SandboxTest : public HazardFixture {};

TEST_F(SandboxTest, EachSandboxLoadsCleanlyAndItsHazardKills) {
    const char* scenes[] = {"laser_sandbox", "laser_delay_sandbox", "pike_sandbox", "boxing_sandbox",
                            "spike_sandbox"};
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        FrameLoop::ResetWorld();
        Physics2D::ResetSettings();
        ProblemLog log;
        ASSERT_TRUE(GameScenes::LoadNamed(scene));
        std::vector<Human*> people = World::FindObjectsOfType<Human>();
        ASSERT_GE(people.size(), 1u);
        Frame();
        for (Human* h : people) EXPECT_FALSE(h->isDead) << h->name() << " is alive when the scene starts";
        bool killed = FrameLoop::RunUntil(
            [&] {
                for (Human* h : people)
                    if (h->isDead) return true;
                return false;
            },
            6 * 60);
        EXPECT_TRUE(killed) << "nobody died within 6 s";
        EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
    }
}

}  // namespace
