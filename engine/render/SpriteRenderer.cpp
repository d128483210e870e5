/*
 * Draws a sprite and reports the rectangle it covers. localBounds gives the quad in the object's
 * own units; Render passes it to the sliced draw and WorldBounds carries it through the object's
 * matrix. Without a sprite nothing is drawn and WorldBounds returns false.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::visit(FieldVisitor& v) {
    Renderer::visit(v);
    v.field("sprite", sprite);
    v.field("color", color);
    v.field("flipX", flipX);
    v.field("flipY", flipY);
    v.field("drawMode", drawMode);
    v.field("size", size);
}

Rect SpriteRenderer::localBounds() const {
    if (!sprite) return {};
    if (drawMode == SpriteDrawMode::Sliced) {
        // The pivot is a fraction of the size: pivot (0.5, 0.5) with size 4 by 2 gives a rectangle
        // starting at (-2, -1), so the pivot lands on the local origin.
        Vector2 p = sprite->pivot();
        return {-p.x * size.x, -p.y * size.y, size.x, size.y};
    }
    return sprite->bounds();
}

void SpriteRenderer::Render(DrawContext& ctx) {
    if (!sprite || color.a <= 0) return;
    if (drawMode == SpriteDrawMode::Sliced && sprite->sliced()) {
        ctx.DrawSpriteSliced(*sprite, localBounds(), 1.0f / sprite->pixelsPerUnit(), color, &slice_);
        return;
    }
    ctx.DrawSprite(*sprite, color, flipX, flipY, activeMaterial());
}

bool SpriteRenderer::WorldBounds(Rect& out) const {
    if (!sprite) return false;
    // A material may tile or scroll inside the quad, never outside it: the quad bounds hold.
    Rect b = localBounds();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 c[4] = {m.MultiplyPoint({b.x, b.y, 0}), m.MultiplyPoint({b.x + b.width, b.y, 0}),
                    m.MultiplyPoint({b.x + b.width, b.y + b.height, 0}),
                    m.MultiplyPoint({b.x, b.y + b.height, 0})};
    // Rotation can make any corner the extreme one, so all four are compared to get an
    // axis-aligned box.
    float minX = c[0].x, maxX = minX, minY = c[0].y, maxY = minY;
    for (auto& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    out = {minX, minY, maxX - minX, maxY - minY};
    return true;
}

}  // namespace zr
