#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_COMPONENT(Text);

Text::Text() {
    color = Color::Hex("#1E2230");
}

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
    auto build = [&](const TextStyle& st) {
        TextBlock b = TextLayout::Build(text, st);
        // Best fit: step the size down until the text fits (the rectangle's height, and its
        // width when not wrapping).
        float size = fontSize;
        while (bestFit && size > minSize &&
               (b.height > r.height * ppl + 0.5f || (!wrap && b.width > r.width * ppl + 0.5f))) {
            size = std::max(minSize, size - std::max(1.0f, size * 0.08f));
            TextStyle smaller = styleFor(ppl, size);
            smaller.color = st.color;
            b = TextLayout::Build(text, smaller);
        }
        return b;
    };
    float upp = 1.0f;
    const TextBlock& block = cache_.Get(text, style, ppl, ctx.exactRasters, build, upp);
    last_ = &block;
    if (!block.texture) return;
    float w = block.width * upp, h = block.height * upp;
    float x = r.x + (r.width - w) * AnchorX(alignment);
    float top = r.y + r.height - (r.height - h) * AnchorY(alignment);
    ctx.DrawTexture(*block.texture, {x, top}, {upp, upp}, {1, 1, 1, c.a}, true);
}

}  // namespace zr
