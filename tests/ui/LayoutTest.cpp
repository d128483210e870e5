// Rect layout: anchors, pivot, anchored position and size; moves made to the Transform; the
// canvas scaler; UI elements standing in the world; the grid layout.

#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "ui/UiFixture.h"

namespace zr::test {
namespace {

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    // Parent: 200 x 100 centred in the 200 x 200 canvas.
    GameObject* parent =
        Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    struct Case {
        const char* what;
        Vector2 amin, amax, pivot, pos, sizeDelta;
        Vector2 wantLocal, wantSize;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {40, 20}, {10, 5}, {40, 20}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {8, -8}, {40, 20}, {-100 + 8, 50 - 8}, {40, 20}},
        {"stretched across", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {0, 0}, {180, 90}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 30}, {0, -50 + 4}, {200, 30}},
        {"right half", {0.5f, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {0, 0}, {100 - 5, 0}, {100, 100}},
    };
    for (const Case& c : cases) {
        GameObject* go = Element(c.what, parent, c.amin, c.amax, c.pivot, c.pos, c.sizeDelta);
        auto* rt = go->GetComponent<RectTransform>();
        Vector3 lp = go->transform()->localPosition();
        EXPECT_NEAR(lp.x, c.wantLocal.x, 1e-4f) << c.what;
        EXPECT_NEAR(lp.y, c.wantLocal.y, 1e-4f) << c.what;
        EXPECT_EQ(rt->size(), c.wantSize) << c.what;
        EXPECT_EQ(rt->anchoredPosition(), c.pos) << c.what;
    }
}

TEST_F(LayoutTest, MovingTheTransformMovesTheElement) {
    GameObject* coin = Element("Coin", nullptr, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {30, 30});
    auto* rt = coin->GetComponent<RectTransform>();
    // A tween moves the Transform; the layout keeps the move.
    coin->transform()->setLocalPosition({0, 0, 0});
    Frame();
    EXPECT_EQ(coin->transform()->localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-100, -100}));
    // A stretched element follows its parent's size; an anchored one keeps its offset.
    GameObject* bar = Element("Bar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40});
    Frame();
    EXPECT_EQ(bar->GetComponent<RectTransform>()->size(), (Vector2{200, 40}));
    Screen::SetSize(400, 200);  // wider screen: the canvas grows
    Frame();
    EXPECT_GT(bar->GetComponent<RectTransform>()->size().x, 200.0f);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-100, -100}));
}

TEST_F(LayoutTest, CanvasScalesWithTheScreen) {
    canvas->referenceResolution = {540, 960};
    struct Case {
        int w, h;
        float match;
        float scale;
    } cases[] = {
        {540, 960, 0.5f, 1.0f},      {1080, 1920, 0.5f, 2.0f},  // a denser screen of the same shape
        {1080, 960, 0.0f, 2.0f},                                // matching the width
        {1080, 960, 1.0f, 1.0f},                                // matching the height
        {1080, 960, 0.5f, 1.41421f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        EXPECT_NEAR(canvas->canvasSize().y, static_cast<float>(c.h) / c.scale, 1e-2f);
    }
}

TEST_F(LayoutTest, ElementsHaveWorldPositionsWhereTheCameraShowsThem) {
    Screen::SetSize(540, 960);
    camera->orthographicSize = 9.6f;
    camera->transform()->setPosition({3, 1, -10});
    canvas->referenceResolution = {540, 960};
    GameObject* counter = Element("CoinCounter", nullptr, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {150, 60});
    Frame();
    // Its top-right corner is 20 px left of and 30 px below the screen's top-right corner.
    Vector3 corners[4];
    counter->GetComponent<RectTransform>()->GetWorldCorners(corners);
    Vector3 expected = camera->ScreenToWorldPoint({540 - 20, 960 - 30, 0});
    EXPECT_NEAR(corners[2].x, expected.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, expected.y, 1e-3f);
    // And a world point there is inside it.
    Vector3 inside = camera->ScreenToWorldPoint({540 - 60, 960 - 50, 0});
    EXPECT_TRUE(counter->GetComponent<RectTransform>()->ContainsWorldPoint(inside.xy()));
}

TEST_F(LayoutTest, GridPlacesActiveChildrenRowByRow) {
    GameObject* grid =
        Element("Levels", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {40, 30};
    g->spacing = {10, 5};
    g->paddingLeft = 5;
    g->paddingTop = 5;
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5; ++i)
        kids.push_back(
            Element("L" + std::to_string(i), grid, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10}));
    kids[1]->SetActive(false);  // skipped: the others close up
    Frame();
    // Cell centres, in the grid's space (its centre at 0, 0; top-left at -100, 100).
    Vector2 want[] = {{-100 + 5 + 20, 100 - 5 - 15},
                      {-100 + 5 + 50 + 20, 100 - 5 - 15},
                      {-100 + 5 + 100 + 20, 100 - 5 - 15},
                      {-100 + 5 + 20, 100 - 5 - 35 - 15}};
    int k = 0;
    for (GameObject* kid : kids) {
        if (!kid->activeSelf()) continue;
        Vector3 p = kid->transform()->localPosition();
        EXPECT_NEAR(p.x, want[k].x, 1e-3f) << kid->name();
        EXPECT_NEAR(p.y, want[k].y, 1e-3f) << kid->name();
        EXPECT_EQ(kid->GetComponent<RectTransform>()->size(), (Vector2{40, 30}));
        ++k;
    }
    EXPECT_EQ(g->columns(), 3);
    EXPECT_EQ(g->rows(), 2);
}

// The layout pass runs only after something changed: each kind of change it depends on must
// still reach the elements by the next frame.
TEST_F(LayoutTest, EachKindOfChangeIsLaidOutByTheNextFrame) {
    GameObject* panel =
        Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject* badge = Element("Badge", panel, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    GameObject* grid = Element("Grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {20, 20};
    GameObject* cell = Element("Cell", grid, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {5, 5});
    GameObject* side = Element("Side", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    Frame();
    Frame();
    EXPECT_EQ(badge->transform()->localPosition().xy(), (Vector2{50, 50}));

    // A parent's new size moves a child anchored to its corner.
    panel->GetComponent<RectTransform>()->setSizeDelta({60, 40});
    Frame();
    EXPECT_EQ(badge->transform()->localPosition().xy(), (Vector2{30, 20}));
    // A group's settings, set directly as game code does.
    g->cellSize = {30, 30};
    Frame();
    EXPECT_EQ(cell->GetComponent<RectTransform>()->size(), (Vector2{30, 30}));
    // Moved under another parent: placed in the new parent's rectangle.
    badge->SetParent(side, false);
    Frame();
    EXPECT_EQ(badge->transform()->localPosition().xy(), (Vector2{40, 40}));
    // The camera moves, or the canvas's own settings change: the canvas stands before it again.
    camera->transform()->setPosition({4, 2, -10});
    Frame();
    EXPECT_EQ(canvas->transform()->position().xy(), (Vector2{4, 2}));
    canvas->planeDistance = 3;
    Frame();
    EXPECT_NEAR(canvas->transform()->position().z, -7.0f, 1e-5f);
}

}  // namespace
}  // namespace zr::test
