/*
 * Holds pictures as premultiplied pixels inside a clear border and converts to and from that form.
 * Images come in from SDL surfaces, from cairo drawing straight into the storage, or as a solid
 * fill; the two functions at the end convert single colours.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace zr {

// Rows carry the border on both sides plus a few spare pixels, so the vector loops of the
// blitter may read four texels past the right border without leaving the row.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), stride_(width_ + 2 + 6) {
    // Zero is fully transparent, so the border needs no separate fill. A width of 10 gives a
    // stride of 18, and row(0) then starts at index 19, past the top border row and the left
    // border texel.
    pixels_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height_ + 3), 0u);
}

Color Texture::colorAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return ColorFromPremultiplied(texel(x, y));
}

_cairo_surface* Texture::CairoSurface() {
    // Cairo borrows this memory and takes its stride in bytes, hence the 4; starting at row(0)
    // keeps drawing off the border.
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(row(0)), CAIRO_FORMAT_ARGB32,
                                               width_, height_, stride_ * 4);
}

std::shared_ptr<Texture> Texture::FromSDLSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    auto tex = std::make_shared<Texture>(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // SDL's pitch is in bytes and may include padding, so rows are stepped through a byte
        // pointer.
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        uint32_t* dst = tex->row(y);
        for (int x = 0; x < argb->w; ++x) {
            uint32_t p = src[x], a = p >> 24;
            if (a == 255) {
                dst[x] = p;
            } else if (a == 0) {
                dst[x] = 0;
            } else {
                // Division rounds down, so no channel exceeds alpha: 200 at alpha 128 becomes 100.
                uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255,
                         b = (p & 255) * a / 255;
                dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return tex;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    auto tex = std::make_shared<Texture>(width, height);
    uint32_t p = PremultipliedArgb(color);
    for (int y = 0; y < tex->height(); ++y) std::fill(tex->row(y), tex->row(y) + tex->width(), p);
    return tex;
}

// Non-finite channels count as 0, which keeps lround within 0 to 255. Opaque-red input at alpha
// 0.5 gives 128 for both alpha and red.
uint32_t PremultipliedArgb(Color c) {
    auto ch = [](float v) { return Mathf::Clamp01(std::isfinite(v) ? v : 0.0f); };
    float a = ch(c.a);
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
    return (byte(a) << 24) | (byte(ch(c.r) * a) << 16) | (byte(ch(c.g) * a) << 8) | byte(ch(c.b) * a);
}

Color ColorFromPremultiplied(uint32_t p) {
    float a = static_cast<float>(p >> 24) / 255.0f;
    // A clear pixel has no colour to recover, and dividing by its alpha would be a division by
    // zero.
    if (a <= 0.0f) return Color::clear();
    auto ch = [&](int shift) { return std::min(1.0f, static_cast<float>((p >> shift) & 255) / 255.0f / a); };
    return {ch(16), ch(8), ch(0), a};
}

}  // namespace zr
