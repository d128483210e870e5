#pragma once
// Pixel-space drawing into a RenderTexture: anti-aliased fills and strokes (rasterised by cairo
// with exact coverage) and texture draws (the blitter). Coordinates are pixels, x right and y
// down from the top-left corner. Renderers reach this through DrawContext, which adds the camera.

#include <span>

#include "engine/base/Math.h"
#include "engine/render/Blitter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace zr {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct StrokeStyle {
    float width = 1;  // pixels
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    bool closed = false;
};

class Painter {
public:
    explicit Painter(RenderTexture& target);
    RenderTexture& target() { return target_; }

    // Limits drawing to a pixel rectangle (empty rect: the whole target).
    void SetClip(IntRect clip);
    IntRect clip() const { return clip_; }

    void Clear(Color c);
    void FillRect(Rect px, Color c, BlendMode mode = BlendMode::Alpha);
    // One closed outline (nonzero winding).
    void FillPolygon(std::span<const Vector2> points, Color c, BlendMode mode = BlendMode::Alpha);
    // The union of indexed triangles (a mesh), filled without seams between triangles.
    void FillTriangles(std::span<const Vector2> vertices, std::span<const int> triangles, Color c,
                       BlendMode mode = BlendMode::Alpha);
    // The same mesh filled with a texture placed by texToPx (repeating when asked).
    void FillTrianglesTextured(std::span<const Vector2> vertices, std::span<const int> triangles,
                               Texture& tex, const Affine2D& texToPx, bool repeat, Color tint,
                               BlendMode mode = BlendMode::Alpha);
    void FillCircle(Vector2 center, float radius, Color c, BlendMode mode = BlendMode::Alpha);
    void StrokeCircle(Vector2 center, float radius, float width, Color c);
    void StrokePolyline(std::span<const Vector2> points, const StrokeStyle& style, Color c,
                        BlendMode mode = BlendMode::Alpha);
    // A stroke whose colour runs along its length through one colour per point.
    void StrokePolylineColors(std::span<const Vector2> points, const StrokeStyle& style,
                              std::span<const Color> colors, BlendMode mode = BlendMode::Alpha);
    // tint multiplies the texture (white leaves it as it is).
    void DrawTexture(const Texture& tex, const Affine2D& texToPx, Color tint = Color::white(),
                     BlendMode mode = BlendMode::Alpha);
    void DrawTextureRegion(const Texture& tex, const BlitRegion& region, const Affine2D& regionToPx,
                           Color tint = Color::white(), BlendMode mode = BlendMode::Alpha);

private:
    bool strokeDirect(std::span<const Vector2> points, const StrokeStyle& style,
                      std::span<const Color> colors, BlendMode mode);
    void beginShape(BlendMode mode);
    void applyStroke(const StrokeStyle& style);
    IntRect effectiveClip() const;

    RenderTexture& target_;
    IntRect clip_{};
};

// True when every point has finite coordinates (drawing skips shapes that do not).
bool AllFinite(std::span<const Vector2> points);

}  // namespace zr
