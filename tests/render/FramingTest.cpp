// One portrait frame in any output: its size and place for each window shape, the camera's
// view in a taller frame, and pictures with the bars around the frame.

#include <gtest/gtest.h>

#include "RenderFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

class FramingTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Screen::SetFrameShape(9.0f / 21.0f, 9.0f / 16.0f);
    }
    void TearDown() override {
        Screen::SetFrameShape(0, 0);
        RenderFixture::TearDown();
    }
};

TEST_F(FramingTest, TheFrameIsTheLargestPortraitShapeCentredInTheOutput) {
    struct Case {
        int outW, outH;
        int w, h, x, y;
    };
    const Case cases[] = {
        {540, 960, 540, 960, 0, 0},       // the design shape
        {1080, 2340, 1080, 2340, 0, 0},   // a taller phone: all of it
        {1280, 1024, 576, 1024, 352, 0},  // wider: bars left and right
        {1920, 1080, 608, 1080, 656, 0},  // landscape
        {700, 700, 394, 700, 153, 0},     // square
        {540, 1400, 540, 1260, 0, 70},    // taller than 9:21: bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
        Screen::SetSize(c.outW, c.outH);
        EXPECT_EQ(Screen::outputWidth(), c.outW);
        EXPECT_EQ(Screen::outputHeight(), c.outH);
        EXPECT_EQ(Screen::width(), c.w);
        EXPECT_EQ(Screen::height(), c.h);
        EXPECT_EQ(Screen::frameX(), c.x);
        EXPECT_EQ(Screen::frameY(), c.y);
    }
    // Without a shape the frame is the whole output, whatever its shape.
    Screen::SetFrameShape(0, 0);
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::frameX(), 0);
}

TEST_F(FramingTest, ATallerFrameKeepsTheDesignWidthAndShowsMoreAboveAndBelow) {
    Camera* cam = MakeCamera(9.6f);
    struct Case {
        int w, h;
        float viewHeight;
    };
    const Case cases[] = {{540, 960, 19.2f}, {1080, 1920, 19.2f}, {1080, 2340, 23.4f}, {1920, 1080, 19.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen::SetSize(c.w, c.h);
        Rect view = cam->worldRect();
        EXPECT_NEAR(view.width, 10.8f, 0.01f) << "never less of the level at the sides";
        EXPECT_NEAR(view.height, c.viewHeight, 0.02f);
        // Screen points and world points agree at the frame's corners.
        Vector3 topRight = cam->ScreenToWorldPoint(
            {static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), 0});
        EXPECT_NEAR(topRight.x, 5.4f, 0.01f);
        EXPECT_NEAR(topRight.y, c.viewHeight / 2, 0.02f);
    }
}

TEST_F(FramingTest, APictureOfAnotherShapeShowsTheFrameBetweenBars) {
    MakeCamera(5, Color::Hex("#E53935"));
    Color bar = RenderSystem::letterboxColor();
    Screen::SetSize(540, 960);
    // A wide picture: bars left and right of a 608-pixel frame; the screen keeps its size.
    auto wide = RenderSystem::Capture(1920, 1080);
    ASSERT_EQ(wide->width(), 1920);
    ASSERT_EQ(wide->height(), 1080);
    EXPECT_TRUE(Near(wide->GetPixel(10, 540), bar));
    EXPECT_TRUE(Near(wide->GetPixel(655, 540), bar));
    EXPECT_TRUE(Near(wide->GetPixel(656, 540), Color::Hex("#E53935")));
    EXPECT_TRUE(Near(wide->GetPixel(1263, 10), Color::Hex("#E53935")));
    EXPECT_TRUE(Near(wide->GetPixel(1264, 10), bar));
    EXPECT_EQ(Screen::width(), 540);
    // A tall picture: bars above and below.
    auto tall = RenderSystem::Capture(540, 1400);
    EXPECT_TRUE(Near(tall->GetPixel(270, 69), bar));
    EXPECT_TRUE(Near(tall->GetPixel(270, 70), Color::Hex("#E53935")));
    EXPECT_TRUE(Near(tall->GetPixel(270, 1330), bar));
    // The design shape has no bars.
    auto own = RenderSystem::Capture();
    EXPECT_TRUE(Near(own->GetPixel(0, 0), Color::Hex("#E53935")));
    EXPECT_TRUE(Near(own->GetPixel(539, 959), Color::Hex("#E53935")));
}

}  // namespace
