// The texture loops: the vector and plain paths agree, edges are smoothed, tints, clips,
// repeating regions and 9-slice seams.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/render/Blitter.h"

namespace zr {
namespace {

struct Buffer {
    int w, h;
    std::vector<uint32_t> px;
    Buffer(int w_, int h_, uint32_t fill = 0xFF000000u)
        : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), fill) {}
    PixelView view() { return {px.data(), w, h, w}; }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    int alpha(int x, int y) const { return static_cast<int>(at(x, y) >> 24); }
    int ch(int x, int y, int shift) const { return static_cast<int>((at(x, y) >> shift) & 255); }
};

// A texture with a different colour in every texel, half of it see-through.
Texture Pattern(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = ((x + y) % 3 == 0) ? 128 : 255;
            uint32_t r = static_cast<uint32_t>(x * 255 / std::max(1, w - 1)) * a / 255;
            uint32_t g = static_cast<uint32_t>(y * 255 / std::max(1, h - 1)) * a / 255;
            t.row(y)[x] = (a << 24) | (r << 16) | (g << 8) | (40 * a / 255);
        }
    return t;
}

int MaxDifference(const Buffer& a, const Buffer& b) {
    int worst = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        for (int s = 0; s < 32; s += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a.px[i] >> s) & 255) -
                                             static_cast<int>((b.px[i] >> s) & 255)));
    return worst;
}

struct Placement {
    const char* name;
    Affine2D m;
    uint32_t tint;
    BlendMode mode;
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

class BlitterPaths : public ::testing::TestWithParam<Placement> {
protected:
    void TearDown() override { Blitter::SetScalarOnly(false); }
};

TEST_P(BlitterPaths, VectorAndPlainLoopsAgree) {
    const Placement& p = GetParam();
    Texture tex = Pattern(23, 17);
    Buffer vec(64, 48, 0xFF203040u), plain(64, 48, 0xFF203040u);
    Blitter::Draw(vec.view(), {0, 0, 64, 48}, tex, p.m, p.tint, p.mode);
    Blitter::SetScalarOnly(true);
    Blitter::Draw(plain.view(), {0, 0, 64, 48}, tex, p.m, p.tint, p.mode);
    // Rounding in the two loops differs by at most a couple of steps.
    EXPECT_LE(MaxDifference(vec, plain), 2) << p.name;
    // And the draw did land.
    EXPECT_GT(MaxDifference(vec, Buffer(64, 48, 0xFF203040u)), 50) << p.name;
}

INSTANTIATE_TEST_SUITE_P(
    Placements, BlitterPaths,
    ::testing::Values(
        Placement{"whole pixels", Affine2D::Translate(5, 6), 0xFFFFFFFFu, BlendMode::Alpha},
        Placement{"fractional shift", Affine2D::Translate(5.3f, 6.7f), 0xFFFFFFFFu, BlendMode::Alpha},
        Placement{"upside down", Affine2D{1, 0, 0, -1, 4.5f, 30.25f}, 0xFFFFFFFFu, BlendMode::Alpha},
        Placement{"mirrored", Affine2D{-1, 0, 0, 1, 40.3f, 6.6f}, 0xFFFFFFFFu, BlendMode::Alpha},
        Placement{"mirrored on whole pixels", Affine2D{-1, 0, 0, 1, 40, 6}, 0x80406080u, BlendMode::Alpha},
        Placement{"turned half round", Affine2D{-1, 0, 0, -1, 40.5f, 30.25f}, 0xFFFFFFFFu,
                  BlendMode::Additive},
        Placement{"tinted", Affine2D::Translate(3.5f, 2.5f), 0x80406080u, BlendMode::Alpha},
        Placement{"rotated", Affine2D::Translate(30, 8) * Affine2D::Rotate(33), 0xFFFFFFFFu,
                  BlendMode::Alpha},
        Placement{"scaled", Affine2D{1.7f, 0, 0, 1.3f, 2.2f, 3.1f}, 0xFFFFFFFFu, BlendMode::Alpha},
        Placement{"additive", Affine2D::Translate(7.25f, 4.5f), 0xFFFFFFFFu, BlendMode::Additive}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(Blitter, PathChoiceFollowsThePlacement) {
    EXPECT_EQ(Blitter::ChoosePath(Affine2D::Translate(3.3f, 1.1f)), Blitter::Path::Shift);
    EXPECT_EQ(Blitter::ChoosePath(Affine2D{1, 0, 0, -1, 0, 0}), Blitter::Path::Shift);
    EXPECT_EQ(Blitter::ChoosePath(Affine2D::Rotate(10)), Blitter::Path::Affine);
    EXPECT_EQ(Blitter::ChoosePath(Affine2D::Scale(-1, 1)), Blitter::Path::Shift);
    EXPECT_EQ(Blitter::ChoosePath(Affine2D::Scale(-1.5f, 1)), Blitter::Path::Affine);
}

TEST(Blitter, AMirroredDrawIsTheMirrorImageOfTheTexture) {
    Texture tex = Pattern(23, 17), mirror(23, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) mirror.row(y)[x] = tex.row(y)[22 - x];
    // Texel u lands at x = e - u: the texture covers [e - 23, e].
    for (float e : {40.0f, 40.4f}) {
        Buffer flipped(64, 32, 0xFF203040u), drawn(64, 32, 0xFF203040u);
        Blitter::Draw(flipped.view(), {0, 0, 64, 32}, tex, Affine2D{-1, 0, 0, 1, e, 5.3f}, 0xFFFFFFFFu);
        Blitter::Draw(drawn.view(), {0, 0, 64, 32}, mirror, Affine2D::Translate(e - 23, 5.3f), 0xFFFFFFFFu);
        // On whole pixels the same texels land on the same pixels; between, the weights round
        // from the other side.
        EXPECT_LE(MaxDifference(flipped, drawn), e == 40.0f ? 0 : 2) << e;
        EXPECT_GT(MaxDifference(flipped, Buffer(64, 32, 0xFF203040u)), 50) << e;
    }
}

TEST(Blitter, EdgesFadeOverHalfATexelOnEachSide) {
    Texture white = *Texture::Solid(10, 10, Color::white());
    Buffer b(30, 30, 0xFF000000u);
    // Texel edges on whole pixels: the first pixel outside samples only the clear border.
    Blitter::Draw(b.view(), {0, 0, 30, 30}, white, Affine2D::Translate(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(b.ch(15, 15, 16), 255);
    EXPECT_EQ(b.ch(10, 15, 16), 255);
    EXPECT_EQ(b.ch(9, 15, 16), 0);
    // Half a pixel to the right, the left edge column is half covered.
    Buffer c(30, 30, 0xFF000000u);
    Blitter::Draw(c.view(), {0, 0, 30, 30}, white, Affine2D::Translate(10.5f, 10), 0xFFFFFFFFu);
    EXPECT_NEAR(c.ch(10, 15, 16), 128, 3);
    EXPECT_EQ(c.ch(11, 15, 16), 255);
}

TEST(Blitter, ClipAndTintAreRespected) {
    Texture white = *Texture::Solid(20, 20, Color::white());
    Buffer b(30, 30, 0xFF000000u);
    Blitter::Draw(b.view(), {0, 0, 15, 30}, white, Affine2D::Translate(5, 5),
                  PremultipliedArgb({1, 0, 0, 1}));
    EXPECT_EQ(b.at(10, 10), 0xFFFF0000u);
    EXPECT_EQ(b.at(20, 10), 0xFF000000u);  // clipped away
    Buffer h(10, 10, 0xFF0000FFu);
    Blitter::Draw(h.view(), {0, 0, 10, 10}, white, Affine2D::Translate(0, 0),
                  PremultipliedArgb({1, 1, 1, 0.5f}));
    EXPECT_NEAR(h.ch(5, 5, 16), 128, 2);  // half white over blue
    EXPECT_NEAR(h.ch(5, 5, 0), 255, 2);
}

TEST(Blitter, RepeatingRegionWrapsItsOffset) {
    // Left half red, right half blue; shifting by half the width swaps them.
    Texture t(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) t.row(y)[x] = x < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    BlitRegion r;
    r.w = 8;
    r.h = 4;
    r.repeat = true;
    Buffer plain(8, 4, 0xFF000000u), shifted(8, 4, 0xFF000000u), tiled(16, 4, 0xFF000000u);
    Blitter::DrawRegion(plain.view(), {0, 0, 8, 4}, t, r, Affine2D::Identity(), 0xFFFFFFFFu);
    r.offset = {4, 0};
    Blitter::DrawRegion(shifted.view(), {0, 0, 8, 4}, t, r, Affine2D::Identity(), 0xFFFFFFFFu);
    EXPECT_EQ(plain.at(1, 2), 0xFFFF0000u);
    EXPECT_EQ(shifted.at(1, 2), 0xFF0000FFu);
    EXPECT_EQ(shifted.at(6, 2), 0xFFFF0000u);
    // A quad twice the period shows the texture twice.
    r.offset = {};
    r.quadW = 16;
    Blitter::DrawRegion(tiled.view(), {0, 0, 16, 4}, t, r, Affine2D::Identity(), 0xFFFFFFFFu);
    EXPECT_EQ(tiled.at(9, 2), 0xFFFF0000u);
    EXPECT_EQ(tiled.at(13, 2), 0xFF0000FFu);
}

TEST(Blitter, HardEdgedRegionsMeetWithoutSeams) {
    // Two halves of a texture drawn side by side at a fractional seam cover every pixel once.
    Texture white = *Texture::Solid(10, 10, Color::white());
    Buffer b(20, 10, 0x00000000u);
    BlitRegion left{0, 0, 5, 10, false, {}, static_cast<uint8_t>(kEdgeLeft | kEdgeTop | kEdgeBottom)};
    BlitRegion right{5, 0, 5, 10, false, {}, static_cast<uint8_t>(kEdgeRight | kEdgeTop | kEdgeBottom)};
    Blitter::DrawRegion(b.view(), {0, 0, 20, 10}, white, left, Affine2D{1.37f, 0, 0, 1, 0, 0}, 0xFFFFFFFFu);
    Blitter::DrawRegion(b.view(), {0, 0, 20, 10}, white, right, Affine2D{1.37f, 0, 0, 1, 5 * 1.37f, 0},
                        0xFFFFFFFFu);
    for (int x = 1; x < 12; ++x) EXPECT_EQ(b.alpha(x, 5), 255) << "column " << x;
}

TEST(Blitter, NonFinitePlacementsDrawNothing) {
    Texture white = *Texture::Solid(4, 4, Color::white());
    Buffer b(8, 8, 0xFF000000u);
    Blitter::Draw(b.view(), {0, 0, 8, 8}, white, Affine2D{NAN, 0, 0, 1, 0, 0}, 0xFFFFFFFFu);
    Blitter::Draw(b.view(), {0, 0, 8, 8}, white, Affine2D::Scale(0, 0), 0xFFFFFFFFu);
    for (uint32_t p : b.px) EXPECT_EQ(p, 0xFF000000u);
}

}  // namespace
}  // namespace zr
