/*
 * Each target pairs a cairo image surface with a context that draws into it, and a pool shared by
 * the whole program lends targets out for temporary use. Drawing goes through the context, while
 * reads and copies go straight to the surface's memory. The two routes are kept in step by
 * flushing before the bytes are touched and marking the surface dirty after they are written. The
 * pool keeps ownership: a caller borrows a raw pointer from GetTemporary until ReleaseTemporary.
 */
#include "engine/render/RenderTexture.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

namespace zr {
namespace {
// The target sits behind a unique_ptr, so pointers already lent out stay valid when the vector
// grows and moves its entries.
struct PoolEntry {
    std::unique_ptr<RenderTexture> rt;
    bool inUse = false;
};
std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, 16384)), height_(std::clamp(height, 1, 16384)) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cr_ = cairo_create(surface_);
}

RenderTexture::~RenderTexture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Only an idle target of exactly the same size is reused. It still holds the pixels of its last
// use, whereas a newly built one starts transparent.
RenderTexture* RenderTexture::GetTemporary(int width, int height) {
    for (auto& e : Pool())
        if (!e.inUse && e.rt->width() == width && e.rt->height() == height) {
            e.inUse = true;
            return e.rt.get();
        }
    Pool().push_back({std::make_unique<RenderTexture>(width, height), true});
    return Pool().back().rt.get();
}

// This only marks the entry idle; the memory stays until ClearPool. A pointer that is not in the
// pool matches nothing.
void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    for (auto& e : Pool())
        if (e.rt.get() == rt) e.inUse = false;
}

void RenderTexture::ClearPool() {
    std::erase_if(Pool(), [](const PoolEntry& e) { return !e.inUse; });
}

void RenderTexture::Clear(Color c) {
    cairo_save(cr_);
    cairo_reset_clip(cr_);
    // SOURCE replaces colour and alpha, where the default operator would blend a translucent
    // colour over the old picture. The save and restore pair gives the caller its clip and
    // operator back.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

uint32_t RenderTexture::rawPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint32_t p;
    // Rows are stride bytes apart: with a stride of 400, pixel (3, 2) starts at byte 2 * 400 + 3 *
    // 4 = 812.
    std::memcpy(&p, data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4, 4);
    return p;
}

Color RenderTexture::GetPixel(int x, int y) const {
    return ColorFromPremultiplied(rawPixel(x, y));
}

void RenderTexture::CopyFrom(const RenderTexture& other) {
    if (other.width_ != width_ || other.height_ != height_) {
        Log::Error("RENDER: cannot copy a ", other.width_, "x", other.height_, " target into a ", width_, "x",
                   height_, " one");
        return;
    }
    cairo_surface_flush(other.surface_);
    cairo_surface_flush(surface_);
    // Equal width and format give both surfaces the same stride, so one block copy covers every
    // row.
    size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surface_)) * height_;
    std::memcpy(cairo_image_surface_get_data(surface_), cairo_image_surface_get_data(other.surface_), bytes);
    cairo_surface_mark_dirty(surface_);
}

void RenderTexture::CopyFrom(const RenderTexture& other, int x, int y) {
    // Clips the copy to this target. A 50-wide source at x = -10 in a 100-wide target gives x0 = 0
    // and x1 = 40, and reading starts at source column x0 - x = 10.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + other.width_), y1 = std::min(height_, y + other.height_);
    if (x0 >= x1 || y0 >= y1) return;
    cairo_surface_flush(other.surface_);
    cairo_surface_flush(surface_);
    int dstStride = cairo_image_surface_get_stride(surface_);
    int srcStride = cairo_image_surface_get_stride(other.surface_);
    unsigned char* dst = cairo_image_surface_get_data(surface_);
    const unsigned char* src = cairo_image_surface_get_data(other.surface_);
    size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int row = y0; row < y1; ++row)
        std::memcpy(dst + static_cast<size_t>(row) * dstStride + static_cast<size_t>(x0) * 4,
                    src + static_cast<size_t>(row - y) * srcStride + static_cast<size_t>(x0 - x) * 4,
                    rowBytes);
    cairo_surface_mark_dirty(surface_);
}

bool RenderTexture::WritePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        Log::Error("RENDER: cannot write ", path, ": ", cairo_status_to_string(st));
        return false;
    }
    return true;
}

PixelView RenderTexture::view() {
    PixelView v;
    v.pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
    v.width = width_;
    v.height = height_;
    // Cairo counts the stride in bytes, but the view steps through 32-bit pixels, hence the
    // division by 4.
    v.stride = cairo_image_surface_get_stride(surface_) / 4;
    return v;
}

void RenderTexture::BeginDirect() {
    cairo_surface_flush(surface_);
}
void RenderTexture::EndDirect() {
    cairo_surface_mark_dirty(surface_);
}

}  // namespace zr
