#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/time/Time.h"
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
    v.field("language", language);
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
    s.language = language;
    RectTransform* rt = rectTransform();
    s.wrapWidth = wrap && rt ? rt->rect().width * ppl : 0;
    return s;
}

namespace {
struct SizeState {
    std::function<float()> source;
    int64_t frame = -1;
    float value = 1;
};
SizeState& Sizes() {
    static SizeState s;
    return s;
}
}  // namespace

void Text::SetSizeSource(std::function<float()> source) {
    Sizes().source = std::move(source);
    Sizes().frame = -1;
}

float Text::sizeScale() {
    SizeState& s = Sizes();
    int64_t frame = Time::frameCount();
    if (frame != s.frame) {
        s.frame = frame;
        float v = s.source ? s.source() : 1.0f;
        s.value = std::isfinite(v) && v > 0 ? v : 1.0f;
    }
    return s.value;
}

float Text::shownSize() const {
    return fontSize * sizeScale();
}

Vector2 Text::preferredSize() const {
    TextStyle s = styleFor(1.0f, shownSize());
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
    TextStyle style = styleFor(ppl, shownSize());
    style.color = {c.r, c.g, c.b, 1};
    // A text the player asked to be larger grows where its box has room and never past it, nor
    // below its authored size: it fits between the two as a best-fit text does.
    const bool grown = !bestFit && sizeScale() > 1;
    const float smallest = bestFit ? minSize : fontSize;
    auto build = [&](const TextStyle& st) {
        if (!bestFit && !grown) return TextLayout::Build(text, st);
        // Best fit, in this order:
        // 1. Shrink: step the size down from fontSize to minSize, wrapping (when wrap is on) only
        //    where a line may break, never inside a word; the first size whose block fits the
        //    rectangle wins. A long word shrinks before it breaks.
        // 2. Wrap: when nothing fits at minSize, lay out at minSize wrapped to the width (even with
        //    wrap off), breaking words between characters where they are still too long.
        const float maxW = r.width * ppl + 0.5f, maxH = r.height * ppl + 0.5f;
        auto at = [&](float size) {
            TextStyle s = styleFor(ppl, size);
            s.color = st.color;
            s.breakWords = false;
            return s;
        };
        // Sizes are tried by measuring; only the chosen one is drawn.
        float size = shownSize();
        TextBlock b = TextLayout::Build(text, at(size), true);
        while (b.width > maxW || b.height > maxH) {
            // Grown past its box even at its own size: drawn as it always was.
            if (grown && size <= smallest) {
                TextStyle own = styleFor(ppl, fontSize);
                own.color = st.color;
                return TextLayout::Build(text, own);
            }
            if (size <= minSize) {
                TextStyle last = at(std::min(size, minSize));
                last.wrapWidth = r.width * ppl;
                last.breakWords = true;
                return TextLayout::Build(text, last);
            }
            size = std::max(smallest, size - std::max(1.0f, size * 0.08f));
            b = TextLayout::Build(text, at(size), true);
        }
        return TextLayout::Build(text, at(size));
    };
    float upp = 1.0f;
    const TextBlock& block = cache_.Get(text, style, ppl, ctx.exactRasters, build, upp);
    last_ = &block;
    if (!block.texture) return;
    float w = block.width * upp, h = block.height * upp;
    lastDrawn_ = {w, h};
    float x = r.x + (r.width - w) * AnchorX(alignment);
    float top = r.y + r.height - (r.height - h) * AnchorY(alignment);
    ctx.DrawTexture(*block.texture, {x, top}, {upp, upp}, {1, 1, 1, c.a}, true);
}

}  // namespace zr
