// The orthographic camera: framing, screen and world conversions, the rig parent, layers.

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "render/RenderFixture.h"

namespace zr::test {
namespace {

// Checks the camera both by arithmetic and by rendered pixels. The first test sets a screen size
// and compares conversions with hand-worked points, while the others take a shot and sample single
// pixels. Each test makes its own camera, except the last, which leaves it out on purpose.
class CameraTest : public RenderFixture {};

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    Screen::SetSize(540, 960);
    Camera* cam = MakeCamera(9.6f);
    GameObject* rig = GameObject::Create("CameraRig");
    cam->transform()->SetParent(rig->transform());
    // The camera is already a child, so this move carries it along and shifts every expected point
    // by (2, -3).
    rig->transform()->setPosition({2, -3, 0});
    struct Case {
        Vector3 screen, world;
    } cases[] = {
        {{270, 480, 0}, {2, -3, -10}},            // centre of the screen: the rig's position
        {{270, 960, 0}, {2, -3 + 9.6f, -10}},     // top edge: orthographicSize above
        {{0, 0, 0}, {2 - 5.4f, -3 - 9.6f, -10}},  // bottom-left corner (9:16)
        {{540, 480, 10}, {2 + 5.4f, -3, 0}},      // z is the distance from the camera
    };
    for (const Case& c : cases) {
        Vector3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        Vector3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
    }
    // An orthographic size of 9.6 is half the view's height, so 960 / 19.2 gives 50 pixels per
    // unit. The width is then 540 / 50 = 10.8, or 5.4 to each side.
    EXPECT_NEAR(cam->pixelsPerUnit(), 50.0f, 1e-4f);
    Rect view = cam->worldRect();
    EXPECT_NEAR(view.width, 10.8f, 1e-4f);
    EXPECT_NEAR(cam->ViewportToWorldPoint({1, 1, 0}).x, 2 + 5.4f, 1e-4f);
}

TEST_F(CameraTest, CameraDrawsOnlyTheLayersOfItsMask) {
    Camera* cam = MakeCamera(5);
    auto put = [](const char* name, Vector2 pos, int layer) {
        GameObject* go = GameObject::Create(name);
        go->setLayer(layer);
        go->transform()->setPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprites::Find("_white");
        return sr;
    };
    put("Seen", {-2, 0}, 0);
    put("Hidden", {2, 0}, Layers::NameToLayer("Water"));
    // Clears only the Water bit, so the two sprites differ in position and layer but the mask
    // alone hides one.
    cam->cullingMask.value = Layers::kAll & ~(1u << Layers::NameToLayer("Water"));
    auto shot = Shot();
    // The view is 10 units high over 200 pixels, so x = -2 falls at 100 - 2 * 20 = 60.
    EXPECT_TRUE(Near(shot->GetPixel(60, 100), Color::white()));   // world (-2, 0)
    EXPECT_TRUE(Near(shot->GetPixel(140, 100), Color::black()));  // world (2, 0), culled
}

TEST_F(CameraTest, NoCameraLeavesAPlainInkFrame) {
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(5, 5), Color::Hex("#1E2230")));
}

}  // namespace
}  // namespace zr::test
