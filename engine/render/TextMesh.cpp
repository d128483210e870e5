/*
 * Draws a text label at an object's position in the world. Render turns the font size from local
 * units into whole pixels, gets a laid-out picture through the cache, then scales it back to local
 * units and shifts it so that the chosen anchor point lands on the origin.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

ZR_REGISTER_COMPONENT(TextMesh);

void TextMesh::visit(FieldVisitor& v) {
    Renderer::visit(v);
    v.field("text", text);
    v.field("fontSize", fontSize);
    v.field("fontStyle", fontStyle);
    v.field("anchor", anchor);
    v.field("color", color);
    v.field("richText", richText);
    v.field("lineSpacing", lineSpacing);
}

void TextMesh::Render(DrawContext& ctx) {
    if (text.empty() || color.a <= 0 || !(fontSize > 0)) return;
    float ppl = ctx.pixelsPerLocalUnit();
    TextStyle style;
    style.pixelSize = std::round(fontSize * ppl);
    style.font = fontStyle;
    // Alpha is left out of the style and applied when drawing, so a fading label keeps an equal
    // style.
    style.color = {color.r, color.g, color.b, 1};
    style.alignment = anchor;
    style.lineSpacing = lineSpacing;
    style.richText = richText;
    style.tagScale = ppl;
    if (style.pixelSize < 1) return;
    float upp = 1.0f;
    const TextBlock& block = cache_.Get(
        text, style, ppl, ctx.exactRasters, [&](const TextStyle& st) { return TextLayout::Build(text, st); },
        upp);
    if (!block.texture) return;
    size_ = {block.width * upp, block.height * upp};
    // With y upwards, a 200 x 50 pixel block at upp 0.01 measures 2 x 0.5 units, and MiddleCenter
    // puts its top left at (-1, 0.25).
    Vector2 topLeft{-AnchorX(anchor) * size_.x, AnchorY(anchor) * size_.y};
    ctx.DrawTexture(*block.texture, topLeft, {upp, upp}, {1, 1, 1, color.a}, true);
}

}  // namespace zr
