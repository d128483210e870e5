#pragma once
// Pictures as a viewer with a colour-vision deficiency sees them: a 3x3 matrix on linear RGB
// (the full-severity dichromat matrices of the physiological model most checkers use). Used on
// screenshots to check that nothing the player must tell apart rests on colour alone.

#include <string>

namespace zr {

class RenderTexture;

class ColourVision {
public:
    enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };
    // "protanopia", "deuteranopia", "tritanopia"; false for anything else.
    static bool Parse(const std::string& name, Deficiency& out);
    // Rewrites every pixel in place; alpha is kept.
    static void Simulate(RenderTexture& picture, Deficiency kind);
    // One straight (not premultiplied) sRGB colour, channels 0..255.
    static void Simulate(unsigned char rgb[3], Deficiency kind);
};

}  // namespace zr
