#pragma once
// Text for the content tools' pictures (contact sheets, grade plots): laid out by the engine in
// the game's own Lato faces and painted into any cairo target, raster or SVG, so the tools read
// like the game and need no font lookup of their own.

#include <string>

#include "engine/base/Math.h"
#include "engine/render/Font.h"

struct _cairo;

namespace zr {

class CairoText {
public:
    // Draws one line of text with its baseline at y; align 0 puts its left end at x, 0.5 its
    // centre, 1 its right end. detail > 1 lays it out that many times finer and paints it scaled
    // down, for targets that may be zoomed (SVG). Returns the width drawn, in target units.
    static double Draw(_cairo* cr, const std::string& text, double x, double y, float pixelSize,
                       FontStyle font, Color color, double align = 0, float detail = 1);
    // The width the text would take, in pixels.
    static double Width(const std::string& text, float pixelSize, FontStyle font);
};

}  // namespace zr
