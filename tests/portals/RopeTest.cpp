// The real rope against a portal: its free segment sounds the portal once each time it sweeps in,
// not on every step it is laid again.

#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "objects/TeleportPortal.h"
#include "rope/RopeFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

class PortalRopeTest : public RopeFixture {};

TEST_F(PortalRopeTest, TheSegmentSweepingAcrossAPortalSoundsIt) {
    SoundManager* sm = Sound();
    GameObject* portal = Prefabs::Instantiate("TeleportPortal");
    ASSERT_TRUE(portal);
    portal->transform()->setPosition({-0.75f, 0.25f, 0});
    sm->sfx->ClearHistory();
    auto sounds = [&] {
        int n = 0;
        for (const PlayRecord& r : sm->sfx->history()) n += r.clip == "teleport" ? 1 : 0;
        return n;
    };
    Press(Head());
    ASSERT_TRUE(HeadTo({0.5f, -1.5f}));
    int swept = sounds();
    // Held across the portal for a second.
    for (int i = 0; i < 60; ++i) Frame();
    int held = sounds();
    // Swung clear of the portal and back across it: a second entry.
    ASSERT_TRUE(HeadTo({-2.5f, -1.5f}));
    ASSERT_TRUE(HeadTo({0.5f, -1.5f}));
    int again = sounds();
    Release();
    EXPECT_TRUE(rope->gameObject()->activeSelf());
    EXPECT_EQ(swept, 1);
    EXPECT_EQ(held, swept) << "laid again every step, the segment never left";
    EXPECT_EQ(again, 2);
}

}  // namespace
