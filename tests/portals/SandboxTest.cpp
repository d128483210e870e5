// The portal sandbox loads by its file name as the script runner loads it, cleanly, and shows
// what it says: the loop's ball keeps going round through its pair, the two balls dropped
// together both come out of the far portal, and the person standing in a portal stays put.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/GameScenes.h"
#include "objects/TeleportPortal.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

class PortalSandboxTest : public SceneFixture {};

TEST_F(PortalSandboxTest, LoadsCleanlyAndItsBallsGoThroughTheirPairs) {
    std::vector<std::string> problems;
    int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) problems.push_back(line);
    });
    ASSERT_TRUE(GameScenes::LoadNamed("portal_sandbox"));
    auto find = [](const char* section, const char* path) {
        GameObject* root = GameObject::Find(section);
        GameObject* go = root ? root->FindChild(path) : nullptr;
        EXPECT_TRUE(go) << section << "/" << path;
        return go;
    };
    GameObject* loopBall = find("Loop", "Ball");
    GameObject* loopOut = find("Loop", "Pair/PortalB");
    GameObject* ballA = find("Together", "BallA");
    GameObject* ballB = find("Together", "BallB");
    GameObject* togetherOut = find("Together", "Pair/PortalB");
    GameObject* man = find("Person", "Man");
    ASSERT_TRUE(loopBall && loopOut && ballA && ballB && togetherOut && man);
    Vector3 manAt = man->transform()->position();

    // Counts the loop ball's trips: each time it is hidden and then shown again.
    int trips = 0;
    bool hidden = false;
    float fartherFromTheFarPortal = 0;
    for (int f = 0; f < 12 * 60; ++f) {
        FrameLoop::RunFrame(1.0 / 60.0);
        bool shown = loopBall->activeSelf();
        if (!shown) hidden = true;
        if (shown && hidden) {
            ++trips;
            hidden = false;
            float d =
                (loopBall->transform()->position().xy() - loopOut->transform()->position().xy()).magnitude();
            fartherFromTheFarPortal = std::max(fartherFromTheFarPortal, d);
        }
    }
    Log::RemoveSink(sink);
    EXPECT_GE(trips, 2) << "the loop ball should go round more than once in 12 s";
    EXPECT_LT(fartherFromTheFarPortal, 0.8f) << "it reappears at the far portal";
    // Both dropped balls came out and lie in the tray under the far portal.
    for (GameObject* b : {ballA, ballB}) {
        SCOPED_TRACE(b->name());
        EXPECT_TRUE(b->activeSelf());
        EXPECT_NEAR(b->transform()->position().x, togetherOut->transform()->position().x, 1.4f);
        EXPECT_LT(b->transform()->position().y, togetherOut->transform()->position().y);
    }
    EXPECT_TRUE(man->activeSelf());
    EXPECT_EQ(man->transform()->position(), manAt);
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

}  // namespace
