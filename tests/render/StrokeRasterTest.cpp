// The capsule stroke: the one-colour vector composite matches the per-pixel one, joins do not
// double a see-through line, and square ends stop at the end points.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/StrokeRaster.h"

namespace zr {
namespace {

struct Canvas2 {
    std::vector<uint32_t> px = std::vector<uint32_t>(120 * 80, 0xFF102030u);
    PixelView view() { return {px.data(), 120, 80, 120}; }
    int ch(int x, int y, int sh) const {
        return static_cast<int>((px[static_cast<size_t>(y * 120 + x)] >> sh) & 255);
    }
};

const std::vector<Vector2> kZigzag{{10, 60}, {40, 15}, {70, 60}, {100, 20}, {112, 70}};

TEST(StrokeRaster, OneColourAndPerPointColoursDrawTheSamePixels) {
    const Color c{0.9f, 0.6f, 0.3f, 0.8f};
    Canvas2 one, each;
    StrokeRaster::Draw(one.view(), {0, 0, 120, 80}, kZigzag, 9.5f, std::vector<Color>{c}, true, false,
                       BlendMode::Alpha);
    StrokeRaster::Draw(each.view(), {0, 0, 120, 80}, kZigzag, 9.5f, std::vector<Color>(kZigzag.size(), c),
                       true, false, BlendMode::Alpha);
    int worst = 0, drawn = 0;
    for (size_t i = 0; i < one.px.size(); ++i) {
        for (int sh = 0; sh < 32; sh += 8)
            worst = std::max(worst, std::abs(static_cast<int>((one.px[i] >> sh) & 255) -
                                             static_cast<int>((each.px[i] >> sh) & 255)));
        drawn += one.px[i] != 0xFF102030u;
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(drawn, 1500);
}

TEST(StrokeRaster, SeeThroughLineIsEvenAcrossItsJoins) {
    // Half-transparent white over black: the join at (40, 15) is no brighter than the middle of
    // a segment, as the union is composited once.
    Canvas2 b;
    std::fill(b.px.begin(), b.px.end(), 0xFF000000u);
    StrokeRaster::Draw(b.view(), {0, 0, 120, 80}, kZigzag, 8, std::vector<Color>{{1, 1, 1, 0.5f}}, true,
                       false, BlendMode::Alpha);
    EXPECT_NEAR(b.ch(40, 17, 16), 128, 2);
    EXPECT_NEAR(b.ch(25, 37, 16), 128, 2);
    EXPECT_NEAR(b.ch(70, 58, 16), 128, 2);
}

TEST(StrokeRaster, SquareEndsStopAtTheEndPoints) {
    Canvas2 round, square;
    std::vector<Vector2> flat{{20, 40}, {100, 40}};
    StrokeRaster::Draw(round.view(), {0, 0, 120, 80}, flat, 10, std::vector<Color>{Color::white()}, true,
                       false, BlendMode::Alpha);
    StrokeRaster::Draw(square.view(), {0, 0, 120, 80}, flat, 10, std::vector<Color>{Color::white()}, false,
                       false, BlendMode::Alpha);
    EXPECT_EQ(round.ch(17, 40, 16), 255);  // a round cap reaches 5 px past the end
    EXPECT_LT(square.ch(17, 40, 16), 0x20 + 1);
    EXPECT_EQ(square.ch(21, 40, 16), 255);
    EXPECT_EQ(square.ch(60, 36, 16), 255);
    EXPECT_LT(square.ch(60, 33, 16), 0x40);
}

}  // namespace
}  // namespace zr
