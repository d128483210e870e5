/*
 * Draws a line through a list of points, in world space or in the object's own space. Render
 * flattens the points to 2D, closes the loop if asked and measures the length up to each point;
 * that running length then places the texture, the colours and the widths. It takes one of three
 * paths: a textured strip per segment, a stroke of constant width, or a triangle mesh for a line
 * that tapers. WorldBounds works from the same points, padded by the width.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::visit(FieldVisitor& v) {
    Renderer::visit(v);
    v.field("positions", positions_);
    v.field("useWorldSpace", useWorldSpace);
    v.field("startWidth", startWidth);
    v.field("endWidth", endWidth);
    v.field("startColor", startColor);
    v.field("endColor", endColor);
    v.field("loop", loop);
    v.field("roundCaps", roundCaps);
    v.field("roundJoins", roundJoins);
    v.field("textureMode", textureMode);
}

// Growing repeats the last point, so going from 2 points to 4 adds two copies of the second; an
// empty list is filled with zero vectors. A negative count empties the list.
void LineRenderer::setPositionCount(int count) {
    count = std::max(0, count);
    Vector3 fill = positions_.empty() ? Vector3{} : positions_.back();
    positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("RENDER: LineRenderer on ", gameObject() ? gameObject()->path() : "?", ": point ", index,
                   " is out of range (", positionCount(), " points)");
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

// An index out of range gives the zero vector without a log entry, whereas SetPosition reports it
// and changes nothing.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    positions_ = positions;
}

bool LineRenderer::WorldBounds(Rect& out) const {
    if (positions_.empty()) return false;
    const Matrix4x4* m = useWorldSpace ? nullptr : &transform()->localToWorldMatrix();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& p : positions_) {
        Vector3 w = m ? m->MultiplyPoint(p) : p;
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x), minY = std::min(minY, w.y),
        maxY = std::max(maxY, w.y);
    }
    // Local widths are scaled by the object: pad by the larger of both readings.
    float pad = std::max(startWidth, endWidth) * (m ? std::max(1.0f, transform()->lossyScale().x) : 1.0f);
    // The pad goes on both sides: x from 0 to 4 with a pad of 0.5 gives a left edge of -0.5 and a
    // width of 5.
    out = {minX - pad, minY - pad, maxX - minX + 2 * pad, maxY - minY + 2 * pad};
    return true;
}

void LineRenderer::Render(DrawContext& ctx) {
    if (positions_.size() < 2) return;
    // World-space points must not pass through the object's transform again. Local points rely on
    // the model already set in ctx.
    if (useWorldSpace) ctx.ResetModel();
    std::vector<Vector2> pts;
    pts.reserve(positions_.size() + 1);
    for (const auto& p : positions_) pts.push_back(p.xy());
    // The loop is closed by repeating the first point, so the closing edge counts towards the
    // length and the strokes below are passed as open.
    if (loop) pts.push_back(pts.front());
    // Distance from the start to each point: (0,0), (3,4), (3,6) give 0, 5, 7.
    std::vector<float> along(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vector2::Distance(pts[i - 1], pts[i]);
    float total = along.back();
    const Material* mat = activeMaterial();
    BlendMode mode = mat && mat->additive() ? BlendMode::Additive : BlendMode::Alpha;
    Color tintMat = mat ? mat->color : Color::white();

    // A line of almost no length has no direction to lay a texture along and falls through to the
    // plain strokes.
    if (mat && mat->mainTexture && total > 1e-6f) {
        // The texture runs along the line: u along its length, v across its width.
        Sprite& sprite = *mat->mainTexture;
        // A textured line has one width, the mean of both ends, and is tinted with startColor
        // alone.
        float w = 0.5f * (startWidth + endWidth);
        float ppl = ctx.pixelsPerLocalUnit();
        Vector2 art = sprite.pixelSize();
        float period = textureMode == LineTextureMode::Stretch ? total : w * art.x / art.y;
        if (!(w > 0) || !(period > 0)) return;
        float sy = w * ppl / art.y, sx = period * ppl / art.x;
        // The texture repeats along the line: whole texels, or the tiles show seams.
        sx = std::max(1.0f, std::round(art.x * sx)) / art.x;
        sy = std::max(1.0f, std::round(art.y * sy)) / art.y;
        bool exact;
        const Sprite::Raster& r = sprite.Acquire(sx, sy, exact, ctx.exactRasters);
        const Texture& tex = *r.texture;
        float Wt = static_cast<float>(tex.width()), Ht = static_cast<float>(tex.height());
        // Texels per local unit along and across, taken from the raster actually returned, so the
        // tiling stays right whatever size that has.
        float ku = Wt / period, kv = Ht / w;
        Vector2 off = mat->effectiveOffset();
        Color tint = startColor * tintMat;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Vector2 a = pts[i], b = pts[i + 1];
            float len = along[i + 1] - along[i];
            if (len <= 1e-6f) continue;
            Vector2 d = (b - a) / len, n = Vector2::Perpendicular(d);
            // Texel (0, 0) sits half a width from a on the n side; x runs along the segment and y
            // runs across to the opposite side, reaching it at row Ht.
            Affine2D regionToLocal{
                d.x / ku, d.y / ku, -n.x / kv, -n.y / kv, a.x + n.x * w * 0.5f, a.y + n.y * w * 0.5f};
            BlitRegion reg;
            reg.w = Wt;
            reg.h = Ht;
            reg.repeat = true;
            reg.quadW = len * ku;
            reg.quadH = Ht;
            // Each segment starts in the texture where the previous one stopped. With 50 texels
            // per 1-unit tile, a segment starting at 2.5 begins at texel 125, half way through a
            // tile.
            reg.offset = {along[i] * ku + off.x * Wt, -off.y * Ht};
            // Only the long sides and the two ends of the whole line are smoothed; soft edges
            // where segments meet would show as faint gaps.
            reg.smoothEdges = static_cast<uint8_t>(kEdgeTop | kEdgeBottom | (i == 0 ? kEdgeLeft : 0) |
                                                   (i + 2 == pts.size() ? kEdgeRight : 0));
            ctx.painter().DrawTextureRegion(tex, reg, ctx.localToPixel() * regionToLocal, tint, mode);
        }
        ++ctx.drawCalls;
        return;
    }

    LineCap cap = roundCaps ? LineCap::Round : LineCap::Butt;
    if (std::fabs(startWidth - endWidth) < 1e-6f) {
        if (startColor == endColor) {
            ctx.StrokePolyline(pts, startWidth, startColor * tintMat, false, cap,
                               roundJoins ? LineJoin::Round : LineJoin::Miter, mode);
        } else {
            std::vector<Color> colors(pts.size());
            // The blend follows length, not point index, so unevenly spaced points still give an
            // even gradient.
            for (size_t i = 0; i < pts.size(); ++i)
                colors[i] = Color::Lerp(startColor, endColor, total > 0 ? along[i] / total : 0) * tintMat;
            // This call takes no join style, so roundJoins has no effect on a gradient line.
            ctx.StrokePolylineColors(pts, startWidth, colors, false, cap, mode);
        }
        return;
    }
    // A tapering line: one union of segment quads and round joints, filled once.
    std::vector<Vector2> verts;
    std::vector<int> tris;
    auto widthAt = [&](size_t i) {
        return Mathf::Lerp(startWidth, endWidth, total > 0 ? along[i] / total : 0);
    };
    // A fan of 20 triangles around c; the modulo joins the last rim point back to the first.
    auto disc = [&](Vector2 c, float r) {
        const int n = 20;
        int base = static_cast<int>(verts.size());
        verts.push_back(c);
        for (int k = 0; k < n; ++k) {
            float t = 2 * Mathf::PI * static_cast<float>(k) / n;
            verts.push_back(c + Vector2{std::cos(t), std::sin(t)} * r);
            tris.insert(tris.end(), {base, base + 1 + k, base + 1 + (k + 1) % n});
        }
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector2 a = pts[i], b = pts[i + 1];
        Vector2 n = Vector2::Perpendicular((b - a).normalized());
        float wa = widthAt(i) * 0.5f, wb = widthAt(i + 1) * 0.5f;
        int base = static_cast<int>(verts.size());
        // Corners in order around the quad, each end with its own half width, split along the
        // diagonal from corner 0 to corner 2.
        verts.insert(verts.end(), {a + n * wa, b + n * wb, b - n * wb, a - n * wa});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        bool endPoint = i + 2 == pts.size();
        // Each segment adds the disc at its start only, so an inner joint gets one disc, not two;
        // the far end of the line is added with the last segment.
        if ((i > 0 && roundJoins) || (i == 0 && roundCaps)) disc(a, wa);
        if (endPoint && roundCaps) disc(b, wb);
    }
    // The mesh is filled with a single colour, so a tapering line shows the midpoint of its two
    // colours: black to white comes out mid grey.
    Color c = Color::Lerp(startColor, endColor, 0.5f) * tintMat;
    ctx.FillTriangles(verts, tris, c, mode);
}

}  // namespace zr
