/*
 * Takes drawing calls in the local units of the current model, maps them to target pixels and
 * passes them to the painter. SetModel stores the combined local-to-pixel placement that the later
 * draws read, so it must come before the draws it is meant for; until then local units are world
 * units. Sprite draws first acquire a raster at the scale they will have on screen, then place it
 * by what remains of the transform. Work that falls outside the clip is dropped early on the
 * sprite and texture paths, and draws add to a shared counter as they go.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/time/Time.h"

namespace zr {

namespace {
constexpr float kTiny = 1e-4f;
bool NearZero(float v) {
    return std::fabs(v) < kTiny;
}
// A repeating texture must fill whole texels, or the partly covered last row and column show as
// seams between the tiles: round the raster scale to a whole number of texels.
void WholeTexels(Vector2 art, float& sx, float& sy) {
    // Art 64 wide at scale 1.3 would cover 83.2 texels; it becomes 83, a scale of 83 / 64. The
    // floor of one texel keeps tiny art from vanishing.
    sx = std::max(1.0f, std::round(art.x * sx)) / art.x;
    sy = std::max(1.0f, std::round(art.y * sy)) / art.y;
}
}  // namespace

DrawContext::DrawContext(Painter& painter, const Affine2D& worldToPixel, Camera* camera)
    : painter_(painter), worldToPixel_(worldToPixel), localToPixel_(worldToPixel), camera_(camera) {}

void DrawContext::SetModel(const Matrix4x4& localToWorld) {
    SetModel(Affine2D::FromMatrix(localToWorld));
}
void DrawContext::SetModel(const Affine2D& localToWorld) {
    // Replaces the earlier model rather than stacking on it; the local placement is applied first,
    // then the camera's.
    localToPixel_ = worldToPixel_ * localToWorld;
}

void DrawContext::FillCircle(Vector2 center, float radius, Color c, BlendMode mode) {
    ++drawCalls;
    // A circle under a non-uniform or skewed model becomes an ellipse: draw it as a polygon.
    const Affine2D& m = localToPixel_;
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    // A circle stays one when both axes have the same length and stand at right angles. Both tests
    // are relative, about one part in a thousand, so they hold at any zoom.
    if (std::fabs(sx - sy) < 1e-3f * std::max(sx, sy) && std::fabs(m.a * m.c + m.b * m.d) < 1e-3f * sx * sy) {
        painter_.FillCircle(px(center), radius * sx, c, mode);
        return;
    }
    // About one side per pixel of the larger radius: 30 pixels give 30 sides, with at least 16 for
    // small shapes and at most 96 for large ones.
    int n = std::clamp(static_cast<int>(radius * std::max(sx, sy)), 16, 96);
    std::vector<Vector2> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        pts[static_cast<size_t>(i)] = px(center + Vector2{std::cos(t), std::sin(t)} * radius);
    }
    painter_.FillPolygon(pts, c, mode);
}

void DrawContext::StrokeCircle(Vector2 center, float radius, float width, Color c) {
    ++drawCalls;
    // Unlike the filled circle, the outline stays round under a non-uniform model, since a single
    // factor scales the radius.
    painter_.StrokeCircle(px(center), radius * pixelsPerLocalUnit(), widthPx(width), c);
}

void DrawContext::FillPolygon(std::span<const Vector2> points, Color c, BlendMode mode) {
    ++drawCalls;
    std::vector<Vector2> pts(points.size());
    for (size_t i = 0; i < points.size(); ++i) pts[i] = px(points[i]);
    painter_.FillPolygon(pts, c, mode);
}

void DrawContext::FillTriangles(std::span<const Vector2> vertices, std::span<const int> triangles, Color c,
                                BlendMode mode) {
    ++drawCalls;
    std::vector<Vector2> pts(vertices.size());
    // Points keep their order and number, so the caller's triangle indices still fit the converted
    // list.
    for (size_t i = 0; i < vertices.size(); ++i) pts[i] = px(vertices[i]);
    painter_.FillTriangles(pts, triangles, c, mode);
}

void DrawContext::FillTrianglesTextured(std::span<const Vector2> vertices, std::span<const int> triangles,
                                        const Sprite& spriteIn, const Affine2D& uvFromLocal, Color tint,
                                        BlendMode mode) {
    ++drawCalls;
    Sprite& sprite = const_cast<Sprite&>(spriteIn);
    // Goes from texture units to local and on to pixels, which needs uvFromLocal to be invertible.
    Affine2D uvToPixel = localToPixel_ * uvFromLocal.Inverse();
    // One texture unit spans this many pixels along u and v: rasterise so a texel is a pixel.
    Vector2 art = sprite.pixelSize();
    // If one texture unit spans 256 pixels and the art is 64 wide, the raster is wanted at scale
    // 4.
    float sx = std::hypot(uvToPixel.a, uvToPixel.b) / art.x,
          sy = std::hypot(uvToPixel.c, uvToPixel.d) / art.y;
    WholeTexels(art, sx, sy);
    bool exact;
    const Sprite::Raster& r = sprite.Acquire(sx, sy, exact, exactRasters);
    const Texture& tex = *r.texture;
    // Texel (tx, ty) (y down) is uv (tx / W, 1 - ty / H) (v up).
    Affine2D texToUv{1.0f / static_cast<float>(tex.width()),   0, 0,
                     -1.0f / static_cast<float>(tex.height()), 0, 1};
    std::vector<Vector2> pts(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) pts[i] = px(vertices[i]);
    painter_.FillTrianglesTextured(pts, triangles, const_cast<Texture&>(tex), uvToPixel * texToUv, true, tint,
                                   mode);
}

void DrawContext::FillRect(Rect local, Color c, BlendMode mode) {
    ++drawCalls;
    const Affine2D& m = localToPixel_;
    if (NearZero(m.b) && NearZero(m.c)) {
        // Without rotation two opposite corners are enough. The y flip puts the local top at the
        // smaller pixel y, so the minimum and the absolute size restore an upright rectangle.
        Vector2 p0 = px({local.x, local.y}), p1 = px({local.x + local.width, local.y + local.height});
        painter_.FillRect(
            {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)}, c,
            mode);
        return;
    }
    Vector2 pts[4] = {px({local.x, local.y}), px({local.x + local.width, local.y}),
                      px({local.x + local.width, local.y + local.height}),
                      px({local.x, local.y + local.height})};
    painter_.FillPolygon(pts, c, mode);
}

void DrawContext::StrokePolyline(std::span<const Vector2> points, float width, Color c, bool closed,
                                 LineCap cap, LineJoin join, BlendMode mode) {
    ++drawCalls;
    std::vector<Vector2> pts(points.size());
    for (size_t i = 0; i < points.size(); ++i) pts[i] = px(points[i]);
    StrokeStyle s;
    s.width = widthPx(width);
    s.cap = cap;
    s.join = join;
    s.closed = closed;
    painter_.StrokePolyline(pts, s, c, mode);
}

void DrawContext::StrokePolylineColors(std::span<const Vector2> points, float width,
                                       std::span<const Color> colors, bool closed, LineCap cap,
                                       BlendMode mode) {
    ++drawCalls;
    std::vector<Vector2> pts(points.size());
    for (size_t i = 0; i < points.size(); ++i) pts[i] = px(points[i]);
    StrokeStyle s;
    // The points are already in pixels, so the width has to be converted as well; the join keeps
    // the style's default here.
    s.width = widthPx(width);
    s.cap = cap;
    s.closed = closed;
    painter_.StrokePolylineColors(pts, s, colors, mode);
}

void DrawContext::DrawLine(Vector2 a, Vector2 b, float width, Color c, LineCap cap) {
    // Left uncounted here, because StrokePolyline counts the call.
    Vector2 pts[2] = {a, b};
    StrokePolyline(pts, width, c, false, cap);
}

bool DrawContext::offTarget(const Affine2D& m, float w, float h) const {
    // The corners are pushed out by one texel so that a smoothed edge just reaching into the clip
    // is not lost. The test uses the box around them: a rotated picture may pass it and still
    // cover nothing, but one that shows is not dropped.
    Vector2 c[4] = {m.Apply({-1, -1}), m.Apply({w + 1, -1}), m.Apply({w + 1, h + 1}), m.Apply({-1, h + 1})};
    float minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
    for (auto& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    IntRect clip = painter_.clip();
    // An empty clip is taken as the whole target here, not as a clip that hides everything.
    if (clip.empty()) clip = {0, 0, painter_.target().width(), painter_.target().height()};
    return maxX < static_cast<float>(clip.x0) || minX > static_cast<float>(clip.x1) ||
           maxY < static_cast<float>(clip.y0) || minY > static_cast<float>(clip.y1);
}

// Shared end of DrawSprite and DrawSpriteInRect: artToPixel maps art pixels, y down, to target
// pixels. The call is counted before the early exits, so a sprite that is culled still counts.
void DrawContext::drawRaster(Sprite& sprite, const Affine2D& artToPixel, Color tint,
                             const Material* material) {
    ++drawCalls;
    if (!artToPixel.isFinite()) return;
    // Rasterise at the scale of each axis, so what is left of the placement is rotation,
    // reflection and translation: an unrotated sprite then maps texel to pixel one to one.
    float sx = std::hypot(artToPixel.a, artToPixel.b), sy = std::hypot(artToPixel.c, artToPixel.d);
    // Written as a negated comparison so that NaN is refused together with zero; a collapsed axis
    // has no raster scale.
    if (!(sx > 1e-6f) || !(sy > 1e-6f)) return;
    bool tiled =
        material && (material->effectiveOffset() != Vector2{} || material->mainTextureScale != Vector2{1, 1});
    // Must happen before Acquire, since the rounded scales decide the size of the raster.
    if (tiled) WholeTexels(sprite.pixelSize(), sx, sy);
    bool exact;
    const Sprite::Raster& r = sprite.Acquire(sx, sy, exact, exactRasters);
    const Texture* tex = r.texture.get();
    // Divides by the scale the raster reports, not the one requested, so the sprite keeps its size
    // on screen even when the two differ.
    Affine2D texToPx = artToPixel * Affine2D::Scale(1.0f / r.scaleX, 1.0f / r.scaleY);
    const float W = static_cast<float>(tex->width()), H = static_cast<float>(tex->height());
    // Valid for tiled draws too, because tiling repeats the content inside the same rectangle.
    if (offTarget(texToPx, W, H)) return;
    Color c = tint;
    BlendMode mode = BlendMode::Alpha;
    if (material) {
        c = c * material->color;
        if (material->additive()) mode = BlendMode::Additive;
        Vector2 off = material->effectiveOffset(), sc = material->mainTextureScale;
        if (off.x != 0 || off.y != 0 || sc.x != 1 || sc.y != 1) {
            // A repeating texture with uv' = uv * scale + offset (uv from the bottom-left), as
            // scrolling and tiling materials expect.
            if (!(std::fabs(sc.x) > 1e-4f) || !(std::fabs(sc.y) > 1e-4f)) return;
            BlitRegion reg;
            reg.w = W;
            reg.h = H;
            reg.repeat = true;
            // The quad grows with the tiling and regionToPx shrinks it back: width 100 at scale 2
            // makes a quad of 200 placed at half size, so two periods fill the original 100
            // texels.
            reg.quadW = W * std::fabs(sc.x);
            reg.quadH = H * std::fabs(sc.y);
            // Offsets count from the bottom while texels count from the top, hence the turned y.
            // With H 64, scale 2 and offset 0.25 this is -64 - 16 = -80, which wraps to the same
            // place as -16.
            reg.offset = {off.x * W, H * (1.0f - std::fabs(sc.y)) - off.y * H};
            Affine2D regionToPx = texToPx * Affine2D::Scale(1.0f / std::fabs(sc.x), 1.0f / std::fabs(sc.y));
            painter_.DrawTextureRegion(*tex, reg, regionToPx, c, mode);
            return;
        }
    }
    if (texToPx.a < 0 && NearZero(texToPx.b) && NearZero(texToPx.c)) {
        // Mirrored left to right: draw the mirrored raster unmirrored, which keeps the fast path.
        tex = &sprite.Mirrored(r);
        // The added matrix sends x to W - x, which cancels the mirroring already in the pixels:
        // the picture covers the same place, but its x scale is now positive.
        texToPx = texToPx * Affine2D{-1, 0, 0, 1, W, 0};
    }
    painter_.DrawTexture(*tex, texToPx, c, mode);
}

void DrawContext::DrawSprite(Sprite& sprite, Color tint, bool flipX, bool flipY, const Material* material) {
    Rect b = sprite.bounds();
    float ppu = sprite.pixelsPerUnit();
    // Art pixels (y down from the top-left) to local units around the pivot.
    Affine2D artToLocal{1.0f / ppu, 0, 0, -1.0f / ppu, b.x, b.y + b.height};
    // Applied after artToLocal, so the sprite mirrors about its pivot, the local origin, and not
    // about the middle of its picture.
    Affine2D flip = Affine2D::Scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    drawRaster(sprite, localToPixel_ * flip * artToLocal, tint, material);
}

void DrawContext::DrawParticle(Sprite& sprite, Vector2 center, float size, float degrees, Color tint,
                               BlendMode mode) {
    ++drawCalls;
    Vector2 art = sprite.pixelSize();
    if (!(size > 0) || !std::isfinite(size) || !std::isfinite(degrees) || tint.a <= 0) return;
    // Size is the height and the width follows the art's shape: art of 100 x 50 at size 2 gives k
    // = 0.04, so 4 wide and 2 high.
    float k = size / art.y;  // local units per art pixel
    // Read from the right: centre the art on the origin with y up, turn it, then move it to the
    // particle's centre. Any other order would swing the particle around a different point.
    Affine2D artToLocal = Affine2D::Translate(center.x, center.y) * Affine2D::Rotate(degrees) *
                          Affine2D{k, 0, 0, -k, -art.x * 0.5f * k, art.y * 0.5f * k};
    Affine2D artToPx = localToPixel_ * artToLocal;
    // One axis decides the scale for both. A wanted 3 rounds up to 4 and 2.1 to about 2.83, so
    // particles that change size smoothly ask for only a few rasters.
    float want = std::hypot(artToPx.a, artToPx.b);
    if (!(want > 1e-6f)) return;
    // Round the scale up to a power of the square root of two.
    float step = std::pow(std::sqrt(2.0f), std::ceil(std::log(want) / std::log(std::sqrt(2.0f))));
    bool exact;
    const Sprite::Raster& r = sprite.Acquire(step, step, exact, true);
    // Makes up for the rounding: the finer raster is shrunk back to the exact size asked for.
    Affine2D texToPx = artToPx * Affine2D::Scale(1.0f / r.scaleX, 1.0f / r.scaleY);
    if (offTarget(texToPx, static_cast<float>(r.texture->width()), static_cast<float>(r.texture->height())))
        return;
    painter_.DrawTexture(*r.texture, texToPx, tint, mode);
}

void DrawContext::DrawSpriteInRect(Sprite& sprite, Rect local, Color tint, const Material* material) {
    Vector2 art = sprite.pixelSize();
    // Stretches each axis on its own to fill the rectangle; neither the pivot nor the art's
    // proportions play a part.
    Affine2D artToLocal{local.width / art.x, 0, 0, -local.height / art.y, local.x, local.y + local.height};
    drawRaster(sprite, localToPixel_ * artToLocal, tint, material);
}

// Composes the nine pieces into one picture at the rectangle's pixel size and draws that. With a
// cache the picture is kept for later frames; without one it is composed on every call.
void DrawContext::DrawSpriteSliced(Sprite& sprite, Rect local, float borderScale, Color tint,
                                   SliceCache* cache) {
    if (!sprite.sliced()) {
        DrawSpriteInRect(sprite, local, tint);
        return;
    }
    ++drawCalls;
    const Affine2D& m = localToPixel_;
    float ppx = std::hypot(m.a, m.b), ppy = std::hypot(m.c, m.d);
    float Wf = local.width * ppx, Hf = local.height * ppy;
    // Less than a pixel on either axis draws nothing, and the sum catches a NaN or infinite size
    // before it is cast to int.
    if (!(Wf >= 1) || !(Hf >= 1) || !std::isfinite(Wf + Hf)) return;
    // Borders in pixels, shrunk together when the rectangle is smaller than both borders.
    const float* bd = sprite.border();                     // left, bottom, right, top (art pixels)
    float sx = borderScale * ppx, sy = borderScale * ppy;  // texels per art pixel
    float bl = bd[0] * sx, bb = bd[1] * sy, br = bd[2] * sx, bt = bd[3] * sy;
    // Two borders of 30 in a width of 40 give kx = 40 / 60, so each shrinks to 20 and the middle
    // column has no width left.
    float kx = bl + br > Wf ? Wf / (bl + br) : 1.0f, ky = bb + bt > Hf ? Hf / (bb + bt) : 1.0f;
    bool exact;
    const Sprite::Raster& r = sprite.Acquire(sx, sy, exact, exactRasters);
    const Texture& src = *r.texture;
    int W = static_cast<int>(std::ceil(Wf)), H = static_cast<int>(std::ceil(Hf));
    TexturePtr composed;
    if (cache && cache->texture && cache->borderScale == borderScale &&
        (cache->width != W || cache->height != H) && !exactRasters) {
        // The size is moving (a scale animation): stretch the last picture until a size holds
        // for two frames in a row, instead of composing a new one every frame.
        int64_t frame = Time::frameCount();
        // Going from 100 to 110 in frame 7 records 110 and stretches the old picture; if frame 8
        // asks for 110 again, the size has settled and a new picture is composed below.
        bool settled = cache->pendingW == W && cache->pendingH == H && cache->pendingFrame == frame - 1;
        if (!settled) {
            if (cache->pendingFrame != frame || cache->pendingW != W || cache->pendingH != H) {
                cache->pendingW = W;
                cache->pendingH = H;
                cache->pendingFrame = frame;
            }
            DrawTexture(*cache->texture, {local.x, local.y + local.height},
                        {local.width / static_cast<float>(cache->width),
                         local.height / static_cast<float>(cache->height)},
                        tint);
            // DrawTexture counted this draw a second time.
            --drawCalls;
            return;
        }
    }
    // Comparing the raster's address makes a change of raster compose anew. The tint is not part
    // of the key, as pieces are composed untinted and coloured only when the picture is drawn.
    if (cache && cache->texture && cache->width == W && cache->height == H && cache->source == &src &&
        cache->borderScale == borderScale) {
        composed = cache->texture;
    } else {
        composed = std::make_shared<Texture>(W, H);
        PixelView v{composed->row(0), W, H, composed->stride()};
        float tw = static_cast<float>(src.width()), th = static_cast<float>(src.height());
        // Texel and pixel edges of the three columns and rows (rows top first).
        float tl = bd[0] * r.scaleX, tr = bd[2] * r.scaleX, tt = bd[3] * r.scaleY, tb = bd[1] * r.scaleY;
        // Source edges in raster texels, target edges in pixels. Edges 0, 20, 80, 100 drawn to 0,
        // 20, 180, 200 keep the corners at their size and stretch the middle from 60 to 160.
        float tx[4] = {0, tl, tw - tr, tw}, ty[4] = {0, tt, th - tb, th};
        float dx[4] = {0, bl * kx, Wf - br * kx, Wf}, dy[4] = {0, bt * ky, Hf - bb * ky, Hf};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                float rw = tx[i + 1] - tx[i], rh = ty[j + 1] - ty[j];
                float dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
                // A missing border or a squeezed-out middle has no area, and the scale below would
                // divide by zero.
                if (rw <= 0 || rh <= 0 || dw <= 0 || dh <= 0) continue;
                BlitRegion reg;
                reg.x = tx[i];
                reg.y = ty[j];
                reg.w = rw;
                reg.h = rh;
                // Pieces meet edge to edge; only the picture's outline is smoothed.
                reg.smoothEdges = static_cast<uint8_t>((i == 0 ? kEdgeLeft : 0) | (i == 2 ? kEdgeRight : 0) |
                                                       (j == 0 ? kEdgeTop : 0) | (j == 2 ? kEdgeBottom : 0));
                Affine2D toDst{dw / rw, 0, 0, dh / rh, dx[i], dy[j]};
                Blitter::DrawRegion(v, {0, 0, W, H}, src, reg, toDst, 0xFFFFFFFFu);
            }
        if (cache) {
            cache->texture = composed;
            cache->width = W;
            cache->height = H;
            cache->source = &src;
            cache->borderScale = borderScale;
        }
    }
    // One composed texel becomes one pixel. The picture size was rounded up, so a width of 100.4
    // has 101 columns, the last only partly covered.
    DrawTexture(*composed, {local.x, local.y + local.height}, {1.0f / ppx, 1.0f / ppy}, tint);
    --drawCalls;  // DrawTexture counted it
}

void DrawContext::DrawSpriteFilled(Sprite& sprite, Rect local, FillMethod method, int origin, float amount,
                                   bool clockwise, Color tint) {
    // A non-finite amount counts as empty. The full case below goes through DrawSpriteInRect,
    // which does its own counting, so the counter is raised only after both exits.
    amount = Mathf::Clamp01(std::isfinite(amount) ? amount : 0.0f);
    if (amount <= 0) return;
    if (amount >= 1) {
        DrawSpriteInRect(sprite, local, tint);
        return;
    }
    ++drawCalls;
    const Affine2D& m = localToPixel_;
    Vector2 art = sprite.pixelSize();
    float sx = local.width * std::hypot(m.a, m.b) / art.x, sy = local.height * std::hypot(m.c, m.d) / art.y;
    bool exact;
    const Sprite::Raster& r = sprite.Acquire(sx, sy, exact, exactRasters);
    const Texture& tex = *r.texture;
    float W = static_cast<float>(tex.width()), H = static_cast<float>(tex.height());
    // Texel space (y down) to local space over the rectangle.
    Affine2D texToLocal{local.width / W, 0, 0, -local.height / H, local.x, local.y + local.height};
    Affine2D texToPx = m * texToLocal;
    if (method == FillMethod::Radial360) {
        // A pie from the origin direction (0 bottom, 1 right, 2 top, 3 left; default top).
        static const float startDeg[4] = {270, 0, 90, 180};
        // Angles are in local space with y up, so they grow anticlockwise and a clockwise fill
        // needs a negative sweep.
        float start = startDeg[origin >= 0 && origin < 4 ? origin : 2] * Mathf::Deg2Rad;
        float sweep = amount * 2 * Mathf::PI * (clockwise ? -1.0f : 1.0f);
        Vector2 c = local.center();
        // The full diagonal is twice the distance from centre to corner, so the straight edges
        // between rim points still pass outside the rectangle.
        float R = std::hypot(local.width, local.height);
        // Steps of at most 5 degrees: a quarter fill takes 18.
        int steps = std::max(2, static_cast<int>(std::ceil(amount * 72)));
        std::vector<Vector2> verts{px(c)};
        std::vector<int> tris;
        for (int i = 0; i <= steps; ++i) {
            float t = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
            verts.push_back(px(c + Vector2{std::cos(t), std::sin(t)} * R));
            // The centre is vertex 0 and rim point i is vertex i + 1, so this triangle joins the
            // centre, the previous rim point and the new one.
            if (i > 0) tris.insert(tris.end(), {0, i, i + 1});
        }
        // Only the rectangle shows: the pie's far points lie outside it and the texture is clear there.
        painter_.FillTrianglesTextured(verts, tris, const_cast<Texture&>(tex), texToPx, false, tint);
        return;
    }
    BlitRegion reg;
    reg.w = W;
    reg.h = H;
    // origin 0 fills from the left (or bottom), 1 from the right (or top).
    if (method == FillMethod::Horizontal) {
        reg.w = W * amount;
        // Width 200 filled to 0.25 draws 50 texels, starting at 0 from the left or at 150 from the
        // right.
        if (origin == 1) reg.x = W - reg.w;
    } else {
        reg.h = H * amount;
        // Texels count downwards, so filling from the bottom starts low in the texture: height 80
        // at 0.25 begins at 60.
        if (origin != 1) reg.y = H - reg.h;
    }
    // Region space starts at the piece's own corner; the translation puts the piece back where it
    // sits in the full picture, so nothing shifts as the amount changes.
    painter_.DrawTextureRegion(tex, reg, texToPx * Affine2D::Translate(reg.x, reg.y), tint);
}

void DrawContext::DrawTexture(const Texture& tex, Vector2 localTopLeft, Vector2 localPerTexel, Color tint,
                              bool snap, BlendMode mode) {
    ++drawCalls;
    Affine2D texToLocal{localPerTexel.x, 0, 0, -localPerTexel.y, localTopLeft.x, localTopLeft.y};
    Affine2D texToPx = localToPixel_ * texToLocal;
    if (offTarget(texToPx, static_cast<float>(tex.width()), static_cast<float>(tex.height()))) return;
    // Mirrored draws keep their place: they were never snapped, and art lines up as it did.
    if (snap && texToPx.a > 0 && Blitter::ChoosePath(texToPx) == Blitter::Path::Shift) {
        // Removes what is left of scale error so texels meet pixels exactly, and keeps the sign of
        // y for a picture drawn upside down. A position of 10.3 then becomes 10, which avoids blur
        // from sampling between texels.
        texToPx.a = 1, texToPx.b = 0, texToPx.c = 0, texToPx.d = texToPx.d > 0 ? 1.0f : -1.0f;
        texToPx.e = std::round(texToPx.e);
        texToPx.f = std::round(texToPx.f);
    }
    painter_.DrawTexture(tex, texToPx, tint, mode);
}

}  // namespace zr
