#pragma once
// A picture that cameras and full-screen passes draw into: the screen's frame, a second camera's
// target, a screenshot. Premultiplied ARGB pixels held in a cairo image surface, so vector shapes
// (cairo) and texture draws (the blitter) land in the same buffer.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Blitter.h"

struct _cairo;
struct _cairo_surface;

namespace zr {

class RenderTexture {
public:
    // A transparent target of width x height pixels (each clamped to 1..16384).
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // A screen-sized (or any) target from a small pool; hand it back with ReleaseTemporary.
    static RenderTexture* GetTemporary(int width, int height);
    static void ReleaseTemporary(RenderTexture* rt);
    // Frees pooled targets that are not in use (tests, resize).
    static void ClearPool();

    void Clear(Color c);
    // Colour at pixel (x, y), y down from the top, un-premultiplied; clear outside.
    Color GetPixel(int x, int y) const;
    uint32_t rawPixel(int x, int y) const;
    // Copies pixels from another target of the same size.
    void CopyFrom(const RenderTexture& other);
    // Copies all of another target with its top-left corner at pixel (x, y) of this one; what
    // falls outside is left out.
    void CopyFrom(const RenderTexture& other, int x, int y);
    // Writes a PNG; false (logged under RENDER:) on failure.
    bool WritePng(const std::string& path) const;

    // Raw access for drawing code. Call BeginDirect before writing pixels yourself and
    // EndDirect after, so cairo sees the change.
    PixelView view();
    void BeginDirect();
    void EndDirect();
    _cairo* cairo() { return cr_; }
    _cairo_surface* surface() { return surface_; }

private:
    int width_, height_;
    _cairo_surface* surface_ = nullptr;
    _cairo* cr_ = nullptr;
};

}  // namespace zr
