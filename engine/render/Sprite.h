#pragma once
// Sprite art: a picture with a size in world units (art pixels / pixelsPerUnit), a pivot and an
// optional 9-slice border. Art comes from SVG files in assets/art and is rasterised on demand at
// the scale it is drawn at (the window's real pixel density), so it stays crisp at any window
// size; rasters are cached per scale. Sprites are shared by name through Sprites.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Fields.h"

struct _RsvgHandle;
struct _cairo;

namespace zr {

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;
    // Draws the art into cr at art-pixel units (the raster's scale is already applied).
    using PaintFn = std::function<void(_cairo* cr, double width, double height)>;

    ~Sprite();
    // Parses SVG text now; null (logged under RENDER:) when it is not valid SVG.
    static std::shared_ptr<Sprite> FromSvgData(const std::string& name, const std::string& svgText);
    static std::shared_ptr<Sprite> FromSvgFile(const std::string& name, const std::string& path);
    // Art drawn by code (built-in shapes, generated art); width x height art pixels.
    static std::shared_ptr<Sprite> FromPaint(const std::string& name, float width, float height,
                                             PaintFn paint);
    // A fixed bitmap: it is drawn scaled, never re-rasterised.
    static std::shared_ptr<Sprite> FromTexture(const std::string& name, TexturePtr texture,
                                               float pixelsPerUnit = kDefaultPixelsPerUnit);

    const std::string& name() const { return name_; }
    // Authored size in art pixels.
    Vector2 pixelSize() const { return pixelSize_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void setPixelsPerUnit(float ppu);
    // Pivot in [0, 1] of the size, from the bottom-left corner (0.5, 0.5 is the centre).
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 p) { pivot_ = p; }
    // 9-slice border in art pixels: left, bottom, right, top (all 0: not sliced).
    const float* border() const { return border_; }
    void setBorder(float left, float bottom, float right, float top);
    bool sliced() const { return border_[0] > 0 || border_[1] > 0 || border_[2] > 0 || border_[3] > 0; }
    // Size in world units.
    Vector2 size() const { return pixelSize_ / pixelsPerUnit_; }
    // Local rectangle in world units around the pivot (x, y = bottom-left corner).
    Rect bounds() const;

    struct Raster {
        TexturePtr texture;
        float scaleX = 1, scaleY = 1;  // texels per art pixel
        int64_t lastUse = 0;
        TexturePtr mirrored;  // made when first drawn flipped
    };
    // The best raster for drawing at scaleX x scaleY texels per art pixel. exact says whether it
    // matches; a scale asked for on two frames (or the first scale ever) is rasterised, so a
    // sprite that settles at a new size becomes crisp a frame later. forceExact rasterises at once.
    const Raster& Acquire(float scaleX, float scaleY, bool& exact, bool forceExact = false);
    // The raster's texture mirrored left to right (cached).
    const Texture& Mirrored(const Raster& raster);
    // Rasterises at a scale now (start-up warm-up of the art a scene shows).
    void Prepare(float scaleX, float scaleY);
    size_t rasterCount() const { return rasters_.size(); }
    // True for art that can be re-rasterised (SVG or painted), false for a fixed bitmap.
    bool scalable() const { return !fixed_; }

private:
    Sprite() = default;
    TexturePtr rasterise(float scaleX, float scaleY) const;

    std::string name_;
    Vector2 pixelSize_{100, 100};
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    Vector2 pivot_{0.5f, 0.5f};
    float border_[4] = {0, 0, 0, 0};
    _RsvgHandle* svg_ = nullptr;
    PaintFn paint_;
    TexturePtr fixed_;
    std::vector<std::unique_ptr<Raster>> rasters_;
    struct Pending {
        float sx, sy;
        int64_t lastFrame;
        int frames;
    };
    std::vector<Pending> pending_;
};

using SpritePtr = std::shared_ptr<Sprite>;

// The sprite library: built-in shapes, then assets/art/NAME.svg loaded on first use, with pivot,
// border and pixelsPerUnit from assets/art/sprites.json when it lists the name.
class Sprites {
public:
    // The sprite of that name; null (logged under RENDER:) when there is no such art.
    static SpritePtr Get(const std::string& name);
    // As Get, without the log line.
    static SpritePtr Find(const std::string& name);
    // Adds or replaces a sprite under its name (generated art, tests).
    static void Register(SpritePtr sprite);
    // A visible placeholder drawn where art is missing.
    static SpritePtr Missing();
    // Forgets loaded art (built-ins come back on next use).
    static void Clear();
    // Names of every SVG file in assets/art (without ".svg", sub-folders as "dir/name").
    static std::vector<std::string> AvailableNames();
};

// Sprite fields in data files: the art's name, or null.
template <>
struct FieldTraits<SpritePtr> {
    static constexpr const char* kKind = "sprite";
    static bool Read(SpritePtr& v, const Json& j, LoadContext& ctx);
    static Json Write(const SpritePtr& v, const DumpContext&) { return v ? Json(v->name()) : Json(nullptr); }
};

// The sprite at index of a list; null below 0 or past its end.
inline SpritePtr SpriteAt(const std::vector<SpritePtr>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

}  // namespace zr
