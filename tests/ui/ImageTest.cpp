// Images: plain colour blocks, fill amounts along a direction and round the centre, 9-slice.

#include <gtest/gtest.h>

#include "ui/UiFixture.h"

namespace zr::test {
namespace {

class ImageTest : public UiFixture {
protected:
    // A 160 x 40 (or 100 x 100) image centred on the screen.
    Image* Bar(Vector2 size, Color c) {
        GameObject* go = Element("Bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* img = go->AddComponent<Image>();
        img->color = c;
        return img;
    }
    static bool Lit(const RenderTexture& rt, int x, int y) { return rt.GetPixel(x, y).r > 0.5f; }
};

TEST_F(ImageTest, FillAmountShowsThatShareAlongItsDirection) {
    Image* img = Bar({160, 40}, Color::white());
    img->sprite = Sprites::Find("_white");
    img->type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        int x, y;    // a pixel that must be lit
        int ox, oy;  // and one that must not
    } cases[] = {
        // Bar spans x 20..180, y 80..120 (screen y down).
        {FillMethod::Horizontal, 0, 0.25f, 25, 100, 65, 100},    // from the left: to x = 60
        {FillMethod::Horizontal, 1, 0.25f, 175, 100, 135, 100},  // from the right: from x = 140
        {FillMethod::Vertical, 0, 0.5f, 100, 115, 100, 85},      // from the bottom
        {FillMethod::Vertical, 1, 0.5f, 100, 85, 100, 115},      // from the top
        {FillMethod::Horizontal, 0, 1.0f, 178, 100, 100, 125},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        auto shot = Shot();
        EXPECT_TRUE(Lit(*shot, c.x, c.y)) << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
        EXPECT_FALSE(Lit(*shot, c.ox, c.oy))
            << static_cast<int>(c.method) << " " << c.origin << " " << c.amount;
    }
    img->fillAmount = 0;
    auto shot = Shot();
    EXPECT_FALSE(Lit(*shot, 100, 100));
}

TEST_F(ImageTest, RadialFillSweepsFromTheTop) {
    Image* img = Bar({100, 100}, Color::white());
    img->sprite = Sprites::Find("_white");
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillOrigin = 2;  // top
    img->fillAmount = 0.5f;
    img->fillClockwise = true;
    auto shot = Shot();
    EXPECT_TRUE(Lit(*shot, 130, 100));  // right half
    EXPECT_FALSE(Lit(*shot, 70, 100));  // left half
    img->fillClockwise = false;
    shot = Shot();
    EXPECT_FALSE(Lit(*shot, 130, 100));
    EXPECT_TRUE(Lit(*shot, 70, 100));
    img->fillAmount = 0.25f;  // a quarter: the top-left quadrant only
    shot = Shot();
    EXPECT_TRUE(Lit(*shot, 80, 80));
    EXPECT_FALSE(Lit(*shot, 80, 120));
}

TEST_F(ImageTest, PlainColourBlockWithoutASprite) {
    Image* img = Bar({100, 100}, {0, 1, 0, 0.5f});
    auto shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(100, 100), {0, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(10, 10), Color::black()));
    img->type = ImageType::Filled;
    img->fillAmount = 0.5f;
    shot = Shot();
    EXPECT_TRUE(Near(shot->GetPixel(60, 100), {0, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(140, 100), Color::black()));
}

TEST_F(ImageTest, SlicedImageKeepsItsCornersAtAnySize) {
    Image* img = Bar({180, 60}, Color::white());
    img->sprite = Sprites::Find("_rounded");  // 100 x 100, corner radius 24, border 32
    img->type = ImageType::Sliced;
    auto shot = Shot();
    // Rect x 10..190, y 70..130. The rounded corner leaves the very corner clear at full radius
    // (a stretched, unsliced picture would have squashed it).
    EXPECT_TRUE(Near(shot->GetPixel(11, 71), Color::black()));
    EXPECT_TRUE(Near(shot->GetPixel(10 + 24, 71), Color::white()));
    EXPECT_TRUE(Near(shot->GetPixel(11, 70 + 24), Color::white()));
    EXPECT_TRUE(Near(shot->GetPixel(100, 100), Color::white()));
    EXPECT_TRUE(Near(shot->GetPixel(188, 128), Color::black()));
    // No seams where the nine pieces meet.
    for (int x = 12; x < 188; ++x) EXPECT_TRUE(Near(shot->GetPixel(x, 100), Color::white())) << x;
}

}  // namespace
}  // namespace zr::test
