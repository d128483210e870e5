#pragma once
// Thick polylines with round joins drawn straight into pixels: each segment is a capsule whose
// coverage comes from the exact distance to the segment (a one-pixel smooth edge), the union is
// kept per pixel (so joins never double up, even see-through), and a colour can run along the
// length. Internal to Painter; far cheaper than a general path rasteriser for the game's ropes,
// beams and stick-figure limbs.

#include <span>

#include "engine/base/Math.h"
#include "engine/render/Blitter.h"

namespace zr {

class StrokeRaster {
public:
    // width in pixels; colors holds one colour per point (or just one for the whole line);
    // roundCaps false cuts the ends square at the end points.
    static void Draw(const PixelView& dst, IntRect clip, std::span<const Vector2> points, float width,
                     std::span<const Color> colors, bool roundCaps, bool closed, BlendMode mode);
};

}  // namespace zr
