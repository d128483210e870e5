#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_COMPONENT(Text);

Text::Text() { color = Color::Hex("#1E2230"); }

void Text::visit(FieldVisitor& v) {
    Graphic::visit(v);
    v.field("text", text);
    v.field("fontStyle", fontStyle);
    v.field("fontSize", fontSize);
    v.field("alignment", alignment);
    v.field("richText", richText);
    v.field("wrap", wrap);
    v.field("lineSpacing", lineSpacing);
    v.field("bestFit", bestFit);
    v.field("minSize", minSize);
}

TextStyle Text::styleFor(float ppl, float size) const {
    TextStyle s;
    s.pixelSize = std::max(1.0f, std::round(size * ppl));
    s.font = fontStyle;
    s.color = {color.r, color.g, color.b, 1};
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.tagScale = ppl;
    RectTransform* rt = rectTransform();
    s.wrapWidth = wrap && rt ? rt->rect().width * ppl : 0;
    return s;
}

Vector2 Text::preferredSize() const {
    TextStyle s = styleFor(1.0f, fontSize);
    s.wrapWidth = 0;
    TextBlock b = TextLayout::Build(text, s, true);
    return {b.width, b.height};
}

void Text::DrawGraphic(DrawContext& ctx, float alpha) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color c = color * stateTint;
    c.a *= alpha;
    if (c.a <= 0) return;
    float ppl = ctx.pixelsPerLocalUnit();
    if (!(ppl > 0)) return;
    Rect r = rt->rect();
    TextStyle style = styleFor(ppl, fontSize);
    style.color = {c.r, c.g, c.b, 1};
    if (!block_.texture || text != lastText_ || !(style == lastStyle_)) {
        block_ = TextLayout::Build(text, style);
        // Best fit: step the size down until the text fits (the rectangle's height, and its
        // width when not wrapping).
        float size = fontSize;
        while (bestFit && size > minSize &&
               (block_.height > r.height * ppl + 0.5f || (!wrap && block_.width > r.width * ppl + 0.5f))) {
            size = std::max(minSize, size - std::max(1.0f, size * 0.08f));
            TextStyle smaller = styleFor(ppl, size);
            smaller.color = style.color;
            block_ = TextLayout::Build(text, smaller);
        }
        lastText_ = text;
        lastStyle_ = style;
    }
    if (!block_.texture) return;
    float w = block_.width / ppl, h = block_.height / ppl;
    float x = r.x + (r.width - w) * AnchorX(alignment);
    float top = r.y + r.height - (r.height - h) * AnchorY(alignment);
    ctx.DrawTexture(*block_.texture, {x, top}, {1.0f / ppl, 1.0f / ppl}, {1, 1, 1, c.a}, true);
}

}  // namespace zr
