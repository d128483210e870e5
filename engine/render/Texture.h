#pragma once
// A picture in memory: premultiplied 32-bit ARGB pixels with a one-pixel transparent border all
// round, so bilinear sampling near the edge fades to clear and every drawn edge comes out smooth.
// Sprites, glyph runs and particles are drawn from these; textures never change once filled.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

struct _cairo_surface;
struct SDL_Surface;

namespace zr {

class Texture {
public:
    // A transparent texture of width x height texels (each at least 1).
    Texture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Row length of the storage in pixels (border and padding included).
    int stride() const { return stride_; }
    // Texel (x, y) with x in [-1, width] and y in [-1, height] (the border is at -1 and width/height).
    uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y + 1) * stride_ + 1; }
    const uint32_t* row(int y) const { return pixels_.data() + static_cast<size_t>(y + 1) * stride_ + 1; }
    uint32_t texel(int x, int y) const { return row(y)[x]; }
    // Colour of a texel, un-premultiplied (tests and probes).
    Color colorAt(int x, int y) const;

    // A cairo image surface over the interior (the caller destroys it; it must not outlive this).
    _cairo_surface* CairoSurface();
    // Copies an SDL surface of any format (straight alpha) into a new texture.
    static std::shared_ptr<Texture> FromSDLSurface(SDL_Surface* surface);
    // A texture filled with one colour.
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);

    size_t byteSize() const { return pixels_.size() * sizeof(uint32_t); }

private:
    int width_, height_, stride_;
    std::vector<uint32_t> pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

// Premultiplied ARGB8888 of a colour (channels clamped to [0, 1]).
uint32_t PremultipliedArgb(Color c);
// Un-premultiplies a pixel back to a colour.
Color ColorFromPremultiplied(uint32_t argb);

}  // namespace zr
