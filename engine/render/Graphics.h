#pragma once
// Full-screen passes: copies a picture onto another through a material's shader, the way the
// liquid effect turns a second camera's drops into water over the finished frame.

namespace zr {

class Material;
class RenderTexture;

class Graphics {
public:
    // Draws src over dst through material (null: a plain copy). Same-size targets only; src and
    // dst may be the same target, since every shader works pixel by pixel.
    // "Liquid" reads "_LiquidTex" and leaves src unchanged where it is clear.
    static void Blit(RenderTexture& src, RenderTexture& dst, const Material* material = nullptr);
};

}  // namespace zr
