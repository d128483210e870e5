// The weapons' sandbox scenes load by name as the script runner loads them, cleanly, and show
// what they are for within a few seconds: someone killed, or the row of crates gone off.

#include <functional>

#include "WeaponFixture.h"
#include "engine/scene/World.h"
#include "flow/GameScenes.h"
#include "objects/TNT.h"

using namespace zr;
using namespace zr::test;

namespace {

class WeaponSandboxTest : public HazardFixture {};

TEST_F(WeaponSandboxTest, EachSandboxLoadsCleanlyAndItsWeaponActs) {
    const auto someoneDied = [] {
        for (Human* h : World::FindObjectsOfType<Human>())
            if (h->isDead) return true;
        return false;
    };
    const auto rowBlown = [] {
        for (int i = 1; i <= 5; ++i) {
            GameObject* go = GameObject::Find("TNT" + std::to_string(i));
            if (!go || !go->GetComponent<TNT>()->blown()) return false;
        }
        return true;
    };
    const struct {
        const char* scene;
        std::function<bool()> acted;
    } cases[] = {{"bomb_sandbox", someoneDied},
                 {"gun_sandbox", someoneDied},
                 {"bow_sandbox", someoneDied},
                 {"cannon_sandbox", someoneDied},
                 {"tnt_sandbox", rowBlown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        FrameLoop::ResetWorld();
        Physics2D::ResetSettings();
        ProblemLog log;
        ASSERT_TRUE(GameScenes::LoadNamed(c.scene));
        Frame();
        EXPECT_FALSE(c.acted()) << "it happened before anything moved";
        EXPECT_TRUE(FrameLoop::RunUntil(c.acted, 6 * 60));
        EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
    }
}

}  // namespace
