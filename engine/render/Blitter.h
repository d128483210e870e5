#pragma once
// Draws textures into pixel buffers: bilinear sampling, a colour tint, alpha or additive blending,
// any affine placement. Three paths share one contract: a vector path for unrotated draws at the
// texture's own scale (text, UI, most sprites), a per-pixel path for rotated or scaled draws, and a
// region path for part of a texture (9-slice pieces, fill amounts) or a repeating, scrolling one.
// Internal to the renderer; game code draws through DrawContext.

#include <cstdint>

#include "engine/render/Affine2D.h"
#include "engine/render/Texture.h"

namespace zr {

// A premultiplied ARGB destination.
struct PixelView {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // in pixels
};

struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

enum class BlendMode { Alpha, Additive };

// Which edges of a region are smoothed (a 9-slice piece leaves its inner seams hard).
enum RegionEdge : uint8_t { kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 4, kEdgeBottom = 8, kEdgeAll = 15 };

struct BlitRegion {
    // The part of the texture drawn, in texels (x, y from the top-left; w, h > 0).
    float x = 0, y = 0, w = 0, h = 0;
    // Sampling wraps inside the region (tiling); offset shifts the content, in texels.
    bool repeat = false;
    Vector2 offset{};
    uint8_t smoothEdges = kEdgeAll;
    // Size of the drawn quad in region units when it differs from the region (tiling draws
    // several periods of a repeating region); 0 takes the region's size.
    float quadW = 0, quadH = 0;
};

class Blitter {
public:
    // Draws the whole texture: texToDst maps texel space (0..width, 0..height, y down) to
    // destination pixels. tint is premultiplied ARGB (0xFFFFFFFF leaves the texture as it is).
    static void Draw(const PixelView& dst, IntRect clip, const Texture& tex, const Affine2D& texToDst,
                     uint32_t tint, BlendMode mode = BlendMode::Alpha);
    // Draws a region: regionToDst maps region space (0..region.w, 0..region.h) to pixels.
    static void DrawRegion(const PixelView& dst, IntRect clip, const Texture& tex, const BlitRegion& region,
                           const Affine2D& regionToDst, uint32_t tint, BlendMode mode = BlendMode::Alpha);

    // Which path Draw takes for a placement (tests pin the choice).
    enum class Path { Shift, Affine };
    static Path ChoosePath(const Affine2D& texToDst);
    // Forces the plain C++ loops instead of the vector ones (tests compare the two).
    static void SetScalarOnly(bool scalarOnly);
};

}  // namespace zr
