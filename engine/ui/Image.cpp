/*
 * Turns an image's settings and its element's rectangle into a single draw call: a block of colour
 * without a sprite, otherwise a stretched, sliced or partly filled sprite. DrawGraphic drops empty
 * rectangles and invisible colours first, then picks the path, reading rectangle and tint anew on
 * each call.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_COMPONENT(Image);

void Image::visit(FieldVisitor& v) {
    Graphic::visit(v);
    v.field("sprite", sprite);
    // "type" names the component in data files, so the image type is "imageType" there.
    v.field("imageType", type);
    v.field("preserveAspect", preserveAspect);
    v.field("fillMethod", fillMethod);
    v.field("fillOrigin", fillOrigin);
    v.field("fillAmount", fillAmount);
    v.field("fillClockwise", fillClockwise);
    v.field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

Vector2 Image::nativeSize() const {
    if (!sprite) return {100, 100};
    Canvas* c = canvas();
    float ref = c ? c->referencePixelsPerUnit : 100.0f;
    // A sprite 200 pixels wide at 50 pixels per unit, with a reference of 100, becomes 400 canvas
    // units wide.
    return sprite->pixelSize() * (ref / sprite->pixelsPerUnit());
}

void Image::SetNativeSize() {
    if (auto* rt = rectTransform()) rt->SetSize(nativeSize());
}

void Image::DrawGraphic(DrawContext& ctx, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Written as negated comparisons so that a NaN size is rejected too.
    if (!(r.width > 0) || !(r.height > 0)) return;
    Color c = color * stateTint;
    c.a *= alpha;
    if (c.a <= 0) return;
    // A NaN or infinite amount counts as 0 and never reaches the geometry below.
    float amount = Mathf::Clamp01(std::isfinite(fillAmount) ? fillAmount : 0.0f);
    if (!sprite) {
        // A plain block of colour (a dimming filter, a flat panel).
        if (type == ImageType::Filled && fillMethod != FillMethod::Radial360) {
            if (fillMethod == FillMethod::Horizontal) {
                float w = r.width * amount;
                // Origin 1 holds the right edge: width 200 at 0.25 draws 50 units starting at x +
                // 150.
                ctx.FillRect({fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height}, c);
            } else {
                float h = r.height * amount;
                ctx.FillRect({r.x, fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h}, c);
            }
            return;
        }
        ctx.FillRect(r, c);
        return;
    }
    if (preserveAspect && type != ImageType::Sliced) {
        Vector2 art = sprite->pixelSize();
        // The smaller scale keeps all the art inside: 100x50 art in a 200x200 rectangle gets k =
        // min(2, 4) = 2, so it is drawn 200x100 and centred with 50 units free above and below.
        float k = std::min(r.width / art.x, r.height / art.y);
        Vector2 s = art * k;
        r = {r.x + (r.width - s.x) * 0.5f, r.y + (r.height - s.y) * 0.5f, s.x, s.y};
    }
    switch (type) {
        case ImageType::Sliced: {
            Canvas* cv = canvas();
            float ref = cv ? cv->referencePixelsPerUnit : 100.0f;
            // Zero or a negative value would break the division below, so it counts as 1.
            float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
            ctx.DrawSpriteSliced(*sprite, r, ref / sprite->pixelsPerUnit() / mult, c, &slice_);
            break;
        }
        case ImageType::Filled:
            ctx.DrawSpriteFilled(*sprite, r, fillMethod, fillOrigin, amount, fillClockwise, c);
            break;
        default:
            ctx.DrawSpriteInRect(*sprite, r, c);
            break;
    }
}

}  // namespace zr
