/*
 * Draws shapes, strokes and textures into one render target by two routes. Fills, and strokes with
 * corners or ends the capsule rasteriser does not take, build a cairo path, set a source and paint
 * it. Texture draws and the remaining strokes write the target's pixels directly, between
 * BeginDirect and EndDirect. The clip is therefore kept twice, in the cairo context and in clip_,
 * and SetClip updates both. The shape and stroke calls return without drawing when given too few
 * points, non-finite coordinates or nothing visible to paint.
 */
#include "engine/render/Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/StrokeRaster.h"

namespace zr {

// An empty list counts as finite, so callers check the number of points separately.
bool AllFinite(std::span<const Vector2> points) {
    for (const auto& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
}

Painter::Painter(RenderTexture& target) : target_(target) {}

void Painter::SetClip(IntRect clip) {
    clip_ = clip;
    cairo_t* cr = target_.cairo();
    // Cairo intersects each new clip with the current one, so without the reset a clip could only
    // ever shrink.
    cairo_reset_clip(cr);
    if (!clip.empty()) {
        cairo_rectangle(cr, clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        cairo_clip(cr);
    }
}

// Turns the "empty means everything" convention of SetClip into a real rectangle for the routes
// that do not go through cairo.
IntRect Painter::effectiveClip() const {
    if (clip_.empty()) return {0, 0, target_.width(), target_.height()};
    return clip_;
}

void Painter::Clear(Color c) {
    target_.Clear(c);
}

// Starts every cairo shape. Operator and fill rule persist in the context, so they are set each
// time rather than inherited from the previous shape, and any leftover path is dropped.
void Painter::beginShape(BlendMode mode) {
    cairo_t* cr = target_.cairo();
    cairo_new_path(cr);
    cairo_set_operator(cr, mode == BlendMode::Additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Painter::FillRect(Rect px, Color c, BlendMode mode) {
    // One test covers all four values: a NaN or infinity in any of them makes the sum non-finite,
    // and opposite infinities add up to NaN.
    if (c.a <= 0 || !std::isfinite(px.x + px.y + px.width + px.height)) return;
    beginShape(mode);
    cairo_t* cr = target_.cairo();
    cairo_rectangle(cr, px.x, px.y, px.width, px.height);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

void Painter::FillPolygon(std::span<const Vector2> points, Color c, BlendMode mode) {
    if (points.size() < 3 || c.a <= 0 || !AllFinite(points)) return;
    beginShape(mode);
    cairo_t* cr = target_.cairo();
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

namespace {
// Adds every triangle as its own counter-clockwise sub-path: with the nonzero rule the union is
// filled once, so shared edges leave no seam.
void AddTriangles(cairo_t* cr, std::span<const Vector2> v, std::span<const int> tris) {
    const int n = static_cast<int>(v.size());
    // Leftover indices that do not complete a triangle are ignored, so 7 indices give two
    // triangles.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        int i0 = tris[i], i1 = tris[i + 1], i2 = tris[i + 2];
        // A triangle with an index outside the vertex list is skipped and the rest of the mesh is
        // still drawn.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        Vector2 a = v[static_cast<size_t>(i0)], b = v[static_cast<size_t>(i1)],
                c = v[static_cast<size_t>(i2)];
        // Overlapping triangles of opposite winding would count +1 and -1, sum to zero and leave a
        // hole; with one common winding they sum to 2 and stay filled.
        if (Vector2::Cross(b - a, c - a) < 0) std::swap(b, c);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_line_to(cr, c.x, c.y);
        cairo_close_path(cr);
    }
}
}  // namespace

void Painter::FillTriangles(std::span<const Vector2> vertices, std::span<const int> triangles, Color c,
                            BlendMode mode) {
    // All vertices are tested, including those no triangle uses, so a single NaN drops the whole
    // mesh.
    if (triangles.size() < 3 || c.a <= 0 || !AllFinite(vertices)) return;
    beginShape(mode);
    cairo_t* cr = target_.cairo();
    AddTriangles(cr, vertices, triangles);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

// Cairo can apply an overall alpha while painting but has no colour multiply for a surface
// pattern. The tint is therefore split: its colour is baked into a copy of the texture and its
// alpha is applied at the end.
void Painter::FillTrianglesTextured(std::span<const Vector2> vertices, std::span<const int> triangles,
                                    Texture& tex, const Affine2D& texToPx, bool repeat, Color tint,
                                    BlendMode mode) {
    if (triangles.size() < 3 || tint.a <= 0 || !AllFinite(vertices) || !texToPx.isFinite()) return;
    beginShape(mode);
    cairo_t* cr = target_.cairo();
    AddTriangles(cr, vertices, triangles);
    // A tint that changes colour works on a tinted copy (mesh textures are small tiles).
    bool recolour = tint.r < 1.0f || tint.g < 1.0f || tint.b < 1.0f;
    Texture* source = &tex;
    // Declared outside the block because source points into it until the painting below is done.
    std::unique_ptr<Texture> tinted;
    if (recolour) {
        tinted = std::make_unique<Texture>(tex.width(), tex.height());
        // Alpha is forced to full here, since tint.a is applied once at paint time and would
        // otherwise count twice.
        uint32_t t = PremultipliedArgb({tint.r, tint.g, tint.b, 1.0f}) | 0xFF000000u;
        for (int y = 0; y < tex.height(); ++y) {
            const uint32_t* s = tex.row(y);
            uint32_t* d = tinted->row(y);
            for (int x = 0; x < tex.width(); ++x) {
                uint32_t p = s[x];
                // Pixels are premultiplied, so scaling the colour channels by at most 1 keeps them
                // within their alpha. A channel of 200 under a tint of 128 becomes 200 * 128 / 255
                // = 100, rounded down.
                uint32_t a = p >> 24, r = ((p >> 16) & 255) * ((t >> 16) & 255) / 255,
                         g = ((p >> 8) & 255) * ((t >> 8) & 255) / 255, b = (p & 255) * (t & 255) / 255;
                d[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        source = tinted.get();
    }
    cairo_surface_t* src = source->CairoSurface();
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
    // Cairo's pattern matrix maps user space (pixels) to pattern space (texels).
    Affine2D inv = texToPx.Inverse();
    cairo_matrix_t m;
    // The inverse is needed because cairo looks up a texel for each pixel: if texToPx scales by 2
    // and shifts by 10, pixel 14 reads texel 2.
    cairo_matrix_init(&m, inv.a, inv.b, inv.c, inv.d, inv.e, inv.f);
    cairo_pattern_set_matrix(pat, &m);
    // Without repeat, the parts of the mesh beyond the texture's edge stay unpainted.
    cairo_pattern_set_extend(pat, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pat);
    // cairo_fill takes no alpha, so the mesh becomes a clip and the pattern is painted through it.
    // Save and restore bring back the clip from SetClip afterwards.
    if (tint.a < 1.0f) {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, tint.a);
        cairo_restore(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(src);
}

void Painter::FillCircle(Vector2 center, float radius, Color c, BlendMode mode) {
    // Written as !(radius > 0) so that a NaN radius is rejected too; radius <= 0 would let it
    // through.
    if (!(radius > 0) || c.a <= 0 || !std::isfinite(center.x) || !std::isfinite(center.y)) return;
    beginShape(mode);
    cairo_t* cr = target_.cairo();
    // The empty path from beginShape matters here: cairo_arc draws a line from any existing
    // current point to the start of the arc.
    cairo_arc(cr, center.x, center.y, radius, 0, 2 * Mathf::PI);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

void Painter::StrokeCircle(Vector2 center, float radius, float width, Color c) {
    if (!(radius > 0) || !(width > 0) || c.a <= 0 || !std::isfinite(center.x) || !std::isfinite(center.y))
        return;
    beginShape(BlendMode::Alpha);
    cairo_t* cr = target_.cairo();
    cairo_arc(cr, center.x, center.y, radius, 0, 2 * Mathf::PI);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_stroke(cr);
}

void Painter::applyStroke(const StrokeStyle& s) {
    cairo_t* cr = target_.cairo();
    cairo_set_line_width(cr, s.width);
    cairo_set_line_cap(cr, s.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                           : s.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                      : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, s.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                            : s.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                        : CAIRO_LINE_JOIN_MITER);
}

// Returns false without having drawn anything when the style needs cairo, and the caller then
// strokes it itself. The colours are either a single one for the whole line or one per point.
bool Painter::strokeDirect(std::span<const Vector2> points, const StrokeStyle& style,
                           std::span<const Color> colors, BlendMode mode) {
    // Round joins with round or flat ends (nearly every line the game draws) go through the
    // capsule rasteriser; mitred or bevelled corners and square ends through cairo.
    if (style.join != LineJoin::Round || style.cap == LineCap::Square) return false;
    target_.BeginDirect();
    StrokeRaster::Draw(target_.view(), effectiveClip(), points, style.width, colors,
                       style.cap == LineCap::Round, style.closed, mode);
    target_.EndDirect();
    return true;
}

void Painter::StrokePolyline(std::span<const Vector2> points, const StrokeStyle& style, Color c,
                             BlendMode mode) {
    if (points.size() < 2 || !(style.width > 0) || c.a <= 0 || !AllFinite(points)) return;
    // The single colour is passed as a span of length one over the parameter, which lives until
    // the call returns.
    if (strokeDirect(points, style, std::span<const Color>(&c, 1), mode)) return;
    beginShape(mode);
    cairo_t* cr = target_.cairo();
    applyStroke(style);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    if (style.closed) cairo_close_path(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_stroke(cr);
}

// Needs at least one colour per point; extra colours are ignored. The cheapest route is tried
// first: one plain stroke if all colours are equal, then the capsule rasteriser, and finally cairo
// with a gradient for each segment.
void Painter::StrokePolylineColors(std::span<const Vector2> points, const StrokeStyle& style,
                                   std::span<const Color> colors, BlendMode mode) {
    if (points.size() < 2 || colors.size() < points.size() || !(style.width > 0) || !AllFinite(points))
        return;
    bool uniform = true;
    for (size_t i = 1; i < points.size(); ++i) uniform = uniform && colors[i] == colors[0];
    if (uniform) {
        StrokePolyline(points, style, colors[0], mode);
        return;
    }
    if (strokeDirect(points, style, colors.first(points.size()), mode)) return;
    cairo_t* cr = target_.cairo();
    // Segments drawn one by one overlap at their round ends. With one alpha along the whole line
    // they are drawn opaque into a group that is then composited once, so joins do not darken.
    bool sameAlpha = true;
    // Only the alphas have to match for the group; the colours may still differ from point to
    // point.
    for (size_t i = 1; i < points.size(); ++i) sameAlpha = sameAlpha && colors[i].a == colors[0].a;
    float groupAlpha = sameAlpha ? colors[0].a : 1.0f;
    bool grouped = sameAlpha && groupAlpha < 1.0f;
    if (grouped) {
        float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (auto& p : points)
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
            maxY = std::max(maxY, p.y);
        // The group is clipped to the line's box to keep its temporary surface small. Strokes
        // reach past the points by half the width, or about 0.71 of it at a square end's corners,
        // so a full width plus 2 pixels leaves room.
        float pad = style.width + 2;
        cairo_save(cr);
        cairo_rectangle(cr, minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad);
        cairo_clip(cr);
        cairo_push_group(cr);
    }
    // Inside the group the segments simply cover one another; the requested mode applies when the
    // group is composited.
    beginShape(grouped ? BlendMode::Alpha : mode);
    StrokeStyle seg = style;
    if (seg.cap == LineCap::Butt && seg.join == LineJoin::Round) seg.cap = LineCap::Round;
    applyStroke(seg);
    // An open line of 4 points has 3 segments; a closed one has 4, the last wrapping round to the
    // first point through the modulo below.
    size_t n = points.size() - (style.closed ? 0 : 1);
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = points[i], b = points[(i + 1) % points.size()];
        Color ca = colors[i], cb = colors[(i + 1) % points.size()];
        cairo_pattern_t* g = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
        // Grouped segments are opaque because groupAlpha is applied once at the end. At alpha 0.5,
        // two overlapping segments drawn singly would build up to 0.75 where they meet.
        float alphaA = grouped ? 1.0f : ca.a, alphaB = grouped ? 1.0f : cb.a;
        cairo_pattern_add_color_stop_rgba(g, 0, ca.r, ca.g, ca.b, alphaA);
        cairo_pattern_add_color_stop_rgba(g, 1, cb.r, cb.g, cb.b, alphaB);
        // Ends that stick out past a and b continue in the nearest end colour.
        cairo_pattern_set_extend(g, CAIRO_EXTEND_PAD);
        cairo_new_path(cr);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_set_source(cr, g);
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
    }
    if (grouped) {
        cairo_pop_group_to_source(cr);
        // Popping the group restores the drawing state from before the push, so the operator has
        // to be set after it.
        cairo_set_operator(cr, mode == BlendMode::Additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
        cairo_paint_with_alpha(cr, groupAlpha);
        // Matches the save made before the group and removes its bounding clip.
        cairo_restore(cr);
    }
}

void Painter::DrawTexture(const Texture& tex, const Affine2D& texToPx, Color tint, BlendMode mode) {
    target_.BeginDirect();
    // The blitter writes pixels without consulting cairo's clip, so the clip is passed along as a
    // rectangle.
    Blitter::Draw(target_.view(), effectiveClip(), tex, texToPx, PremultipliedArgb(tint), mode);
    target_.EndDirect();
}

void Painter::DrawTextureRegion(const Texture& tex, const BlitRegion& region, const Affine2D& regionToPx,
                                Color tint, BlendMode mode) {
    target_.BeginDirect();
    Blitter::DrawRegion(target_.view(), effectiveClip(), tex, region, regionToPx, PremultipliedArgb(tint),
                        mode);
    target_.EndDirect();
}

}  // namespace zr
