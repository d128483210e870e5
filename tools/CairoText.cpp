/*
 * Sets single pieces of text through the engine's TextLayout and paints the resulting glyph
 * texture onto a cairo context. Draw and Width share one style helper, so measuring and painting
 * follow the same font settings.
 */
#include "tools/CairoText.h"

#include <cairo.h>

#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

namespace zr {
namespace {

TextStyle Style(float pixelSize, FontStyle font, Color color) {
    TextStyle style;
    style.pixelSize = pixelSize;
    style.font = font;
    style.color = color;
    style.richText = false;
    style.language = "en";
    return style;
}

}  // namespace

double CairoText::Draw(cairo_t* cr, const std::string& text, double x, double y, float pixelSize,
                       FontStyle font, Color color, double align, float detail) {
    // Written as a negated comparison, so a NaN detail returns here too, before the division by
    // detail.
    if (text.empty() || !(detail > 0)) return 0;
    TextBlock block = TextLayout::Build(text, Style(pixelSize * detail, font, color));
    if (!block.texture || block.lines.empty()) return 0;
    double scale = 1.0 / detail, width = block.width * scale;
    cairo_surface_t* glyphs = block.texture->CairoSurface();
    cairo_save(cr);
    // The glyph picture hangs from its top left corner, so the origin moves up by the first line's
    // ascent to put the baseline on y.
    cairo_translate(cr, x - width * align, y - block.lines.front().ascent * scale);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, glyphs, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(glyphs);
    return width;
}

double CairoText::Width(const std::string& text, float pixelSize, FontStyle font) {
    return TextLayout::Build(text, Style(pixelSize, font, Color::white()), true).width;
}

}  // namespace zr
