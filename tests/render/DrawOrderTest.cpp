// One sorted list draws the frame: sorting layer, then order, then depth, then scene order,
// with the UI canvas taking its place among the sprites.

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/RenderFixture.h"

namespace zr::test {
namespace {

// Stacks coloured squares on the same spot and reads the pixel in the middle of the frame, so its
// colour tells which one was drawn last. Square builds a sprite with a given layer, order and
// depth, and Centre renders a new shot at each call, so a property changed between two calls shows
// in the second. A camera must exist before Centre is used, or the squares are not drawn.
class DrawOrderTest : public RenderFixture {
protected:
    SpriteRenderer* Square(const char* name, Color c, const char* layer, int order, float z = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition({0, 0, z});
        go->transform()->setLocalScale({3, 3, 1});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprites::Find("_white");
        sr->color = c;
        sr->sortingLayerName = layer;
        sr->sortingOrder = order;
        return sr;
    }
    Color Centre() { return Shot()->GetPixel(100, 100); }
};

TEST_F(DrawOrderTest, LayerThenOrderThenDepthThenSceneOrder) {
    MakeCamera();
    struct Case {
        const char* why;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        bool aOnTop;
    } cases[] = {
        {"a later layer wins over any order", "Foreground", -5, 0, "Default", 50, 0, true},
        {"a higher order wins in one layer", "Default", 2, 0, "Default", 1, 0, true},
        {"equal orders: the nearer (smaller z) is on top", "Default", 0, -1, "Default", 0, 1, true},
        {"all equal: the later object is on top", "Default", 0, 0, "Default", 0, 0, false},
    };
    // A is created first, so scene order alone would put B on top. The first three rows therefore
    // show a stronger key overruling it, and the last, with all keys equal, lets it decide.
    for (const Case& c : cases) {
        FrameLoop::ResetWorld();
        MakeCamera();
        Square("A", Color::red(), c.layerA, c.orderA, c.zA);
        Square("B", Color::blue(), c.layerB, c.orderB, c.zB);
        EXPECT_TRUE(Near(Centre(), c.aOnTop ? Color::red() : Color::blue())) << c.why;
    }
}

TEST_F(DrawOrderTest, SpriteLiftedAboveTheCanvasFilterDrawsOverIt) {
    MakeCamera();
    // A full-screen dimming filter on a canvas at UI order 100.
    GameObject* canvasGo = GameObject::Create("Canvas");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->sortingOrder = 100;
    GameObject* filter = GameObject::Create("Filter", canvasGo);
    auto* rt = filter->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the filter over its whole parent.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    filter->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    SpriteRenderer* sr = Square("Block", Color::red(), "Default", 0);
    EXPECT_TRUE(Near(Centre(), {0.5f, 0, 0, 1}, 0.02f));  // dimmed under the filter
    sr->sortingLayerName = "UI";
    sr->sortingOrder = 101;
    EXPECT_TRUE(Near(Centre(), Color::red()));  // lifted above it
    // The sprite stays in the "UI" layer, so only 99 against the canvas's 100 puts it back under
    // the filter.
    sr->sortingOrder = 99;
    EXPECT_TRUE(Near(Centre(), {0.5f, 0, 0, 1}, 0.02f));
}

TEST_F(DrawOrderTest, UnknownSortingLayerDrawsOnDefaultWithALogLine) {
    MakeCamera();
    // Capturing starts before the square with the odd layer exists, so the message is caught
    // whether it comes at assignment or during drawing.
    LogCapture log;
    Square("Low", Color::blue(), "Default", 1);
    Square("Odd", Color::red(), "NoSuchLayer", 0);
    EXPECT_TRUE(Near(Centre(), Color::blue()));  // "Default" order 0 is below order 1
    EXPECT_TRUE(log.contains("unknown sorting layer \"NoSuchLayer\""));
}

TEST_F(DrawOrderTest, InactiveAndDisabledRenderersAreNotDrawn) {
    MakeCamera();
    SpriteRenderer* a = Square("A", Color::red(), "Default", 0);
    a->setEnabled(false);
    EXPECT_TRUE(Near(Centre(), Color::black()));
    // Enabled again before the object is deactivated, so the second black result comes from the
    // object's own state. The red at the end shows that both switches can be undone and that the
    // square was visible all along but for them.
    a->setEnabled(true);
    a->gameObject()->SetActive(false);
    EXPECT_TRUE(Near(Centre(), Color::black()));
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(Near(Centre(), Color::red()));
}

}  // namespace
}  // namespace zr::test
