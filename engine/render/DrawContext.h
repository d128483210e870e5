#pragma once
// What a renderer draws with: world-space (or canvas-space) shapes, lines, sprites and textures,
// placed by the current model transform and the camera. Lengths are in local units of the model
// (world units for a world object); colours multiply textures. Everything is anti-aliased.

#include <span>

#include "engine/render/Affine2D.h"
#include "engine/render/Material.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"

namespace zr {

class Camera;

enum class FillMethod { Horizontal, Vertical, Radial360 };

class DrawContext {
public:
    // worldToPixel maps world units to target pixels (y down); camera may be null (overlays).
    DrawContext(Painter& painter, const Affine2D& worldToPixel, Camera* camera = nullptr);

    Painter& painter() { return painter_; }
    Camera* camera() const { return camera_; }
    const Affine2D& worldToPixel() const { return worldToPixel_; }
    // Pixels per world unit of the camera.
    float pixelsPerUnit() const { return worldToPixel_.scale(); }

    // The local-to-world transform for the calls that follow.
    void SetModel(const Matrix4x4& localToWorld);
    void SetModel(const Affine2D& localToWorld);
    void ResetModel() { SetModel(Affine2D::Identity()); }
    const Affine2D& localToPixel() const { return localToPixel_; }
    // Pixels per local unit under the current model.
    float pixelsPerLocalUnit() const { return localToPixel_.scale(); }

    // Rasterise art at the exact scale it is drawn at, now (screenshots want every sprite crisp).
    bool exactRasters = false;

    // ---- Shapes, in local units.
    void FillCircle(Vector2 center, float radius, Color c, BlendMode mode = BlendMode::Alpha);
    void StrokeCircle(Vector2 center, float radius, float width, Color c);
    void FillPolygon(std::span<const Vector2> points, Color c, BlendMode mode = BlendMode::Alpha);
    void FillTriangles(std::span<const Vector2> vertices, std::span<const int> triangles, Color c,
                       BlendMode mode = BlendMode::Alpha);
    // A mesh with a repeating texture: local point p samples the texture at uvFromLocal(p), in
    // texture units (1 = one texture width/height).
    void FillTrianglesTextured(std::span<const Vector2> vertices, std::span<const int> triangles,
                               const Sprite& sprite, const Affine2D& uvFromLocal, Color tint,
                               BlendMode mode = BlendMode::Alpha);
    void FillRect(Rect local, Color c, BlendMode mode = BlendMode::Alpha);
    // width in local units; round caps and joins unless asked otherwise.
    void StrokePolyline(std::span<const Vector2> points, float width, Color c, bool closed = false,
                        LineCap cap = LineCap::Round, LineJoin join = LineJoin::Round,
                        BlendMode mode = BlendMode::Alpha);
    void StrokePolylineColors(std::span<const Vector2> points, float width, std::span<const Color> colors,
                              bool closed = false, LineCap cap = LineCap::Round,
                              BlendMode mode = BlendMode::Alpha);
    void DrawLine(Vector2 a, Vector2 b, float width, Color c, LineCap cap = LineCap::Round);

    // ---- Sprites.
    // The sprite's own quad around its pivot (its size in local units), flipped about the pivot
    // when asked; a material adds its colour, texture offset/scale (the texture repeats) and blend.
    void DrawSprite(Sprite& sprite, Color tint = Color::white(), bool flipX = false, bool flipY = false,
                    const Material* material = nullptr);
    // A small sprite of `size` local units (its height) at a point, turned by degrees: particles.
    // Rasters come from a few fixed scale steps, so sizes that change every frame stay cheap.
    void DrawParticle(Sprite& sprite, Vector2 center, float size, float degrees, Color tint,
                      BlendMode mode = BlendMode::Alpha);
    // The sprite stretched over a local rectangle.
    void DrawSpriteInRect(Sprite& sprite, Rect local, Color tint = Color::white(),
                          const Material* material = nullptr);
    // 9-slice: corners keep their size (borderScale local units per art pixel), edges and centre
    // stretch. The composed picture is cached in `cache` while the pixel size stays the same.
    struct SliceCache {
        TexturePtr texture;
        int width = 0, height = 0;
        const Texture* source = nullptr;
        float borderScale = 0;
        // A new size waits a frame (a panel scaling in stretches its last picture meanwhile).
        int pendingW = 0, pendingH = 0;
        int64_t pendingFrame = -10;
    };
    void DrawSpriteSliced(Sprite& sprite, Rect local, float borderScale, Color tint,
                          SliceCache* cache = nullptr);
    // Part of the sprite over a rectangle: a fill amount in [0, 1] from an origin (0 = left or
    // bottom or, radially, from the top; 1 = right or top), clockwise for the radial fill.
    void DrawSpriteFilled(Sprite& sprite, Rect local, FillMethod method, int origin, float amount,
                          bool clockwise, Color tint);
    // A texture with texel (0, 0) at localTopLeft and each texel localPerTexel wide and high;
    // snap puts an unrotated, unscaled texture on whole pixels (crisp text).
    void DrawTexture(const Texture& tex, Vector2 localTopLeft, Vector2 localPerTexel,
                     Color tint = Color::white(), bool snap = false, BlendMode mode = BlendMode::Alpha);

    // ---- Counters for tests and benchmarks.
    int drawCalls = 0;

private:
    Vector2 px(Vector2 local) const { return localToPixel_.Apply(local); }
    float widthPx(float localWidth) const { return localWidth * localToPixel_.scale(); }
    bool offTarget(const Affine2D& texToPx, float w, float h) const;
    void drawRaster(Sprite& sprite, const Affine2D& artToPixel, Color tint, const Material* material);

    Painter& painter_;
    Affine2D worldToPixel_;
    Affine2D localToPixel_;
    Camera* camera_;
};

template <>
struct EnumNames<FillMethod> {
    static constexpr const char* const names[] = {"Horizontal", "Vertical", "Radial360"};
    static constexpr int count = 3;
};

}  // namespace zr
