/*
 * Copies or composites one render target onto another. Blit picks the path in a fixed order: the
 * liquid shader, then the same target on both sides, then an exact copy, and last a scaled, tinted
 * draw. LiquidPass puts the frame into dst first and blends water over it pixel by pixel, taking
 * the shape from the alpha of a second target. Direct pixel access stays between BeginDirect and
 * EndDirect on the target concerned.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"

namespace zr {

ZR_REGISTER_BASE(PostEffect);

namespace {

// Where the liquid target's alpha crosses the threshold the water starts; a band above it is
// the lighter rim. Both edges are smoothed over a small alpha range so the outline is clean.
void LiquidPass(RenderTexture& src, RenderTexture& dst, const Material& m) {
    RenderTexture* liquid = m.GetRenderTexture("_LiquidTex");
    if (!liquid) {
        Log::Warning("RENDER: the liquid material has no \"_LiquidTex\"; pass skipped");
        if (&src != &dst) dst.CopyFrom(src);
        return;
    }
    // Both targets are indexed with the same x and y below, so their sizes must match exactly.
    if (liquid->width() != dst.width() || liquid->height() != dst.height()) {
        Log::Error("RENDER: \"_LiquidTex\" is ", liquid->width(), "x", liquid->height(), ", the frame ",
                   dst.width(), "x", dst.height(), "; pass skipped");
        if (&src != &dst) dst.CopyFrom(src);
        return;
    }
    if (&src != &dst) dst.CopyFrom(src);
    Color water = m.color;
    Color rim = m.HasVector("_EdgeColor") ? m.GetColor("_EdgeColor") : Color::Hex("#A8DBFF");
    float threshold = m.GetFloat("_Threshold", 0.5f), edge = m.GetFloat("_Edge", 0.12f);
    // With the default threshold 0.5 and edge 0.12, alpha below 0.46 is skipped, cover is full
    // from 0.54, and the rim turns into water between 0.58 and 0.66.
    const float soft = 0.04f;
    auto smooth = [](float e0, float e1, float x) {
        float t = Mathf::Clamp01((x - e0) / (e1 - e0));
        return t * t * (3 - 2 * t);
    };
    liquid->BeginDirect();
    dst.BeginDirect();
    PixelView lv = liquid->view(), dv = dst.view();
    for (int y = 0; y < dv.height; ++y) {
        const uint32_t* lr = lv.pixels + static_cast<size_t>(y) * lv.stride;
        uint32_t* dr = dv.pixels + static_cast<size_t>(y) * dv.stride;
        for (int x = 0; x < dv.width; ++x) {
            uint32_t l = lr[x];
            float la = static_cast<float>(l >> 24) / 255.0f;
            if (la < threshold - soft) continue;
            float cover = smooth(threshold - soft, threshold + soft, la);
            float inner = smooth(threshold + edge - soft, threshold + edge + soft, la);
            Color c = Color::Lerp(rim, water, inner);
            float a = cover * c.a;
            uint32_t d = dr[x];
            // Source-over on a premultiplied pixel. Passing 1 for the alpha channel gives a + d(1
            // - a), so an opaque frame stays opaque; the min keeps a colour above 1 from spilling
            // into the next channel.
            auto ch = [&](int sh, float v) {
                float dc = static_cast<float>((d >> sh) & 255);
                return static_cast<uint32_t>(std::lround(std::min(255.0f, v * 255.0f * a + dc * (1 - a))));
            };
            dr[x] = (ch(24, 1.0f) << 24) | (ch(16, c.r) << 16) | (ch(8, c.g) << 8) | ch(0, c.b);
        }
    }
    dst.EndDirect();
    liquid->EndDirect();
}

}  // namespace

void Graphics::Blit(RenderTexture& src, RenderTexture& dst, const Material* material) {
    if (material && material->shader() == "Liquid") {
        LiquidPass(src, dst, *material);
        return;
    }
    // Comes after the liquid branch, which does work in place. Any other material leaves a shared
    // target as it is.
    if (&src == &dst) return;
    if (src.width() == dst.width() && src.height() == dst.height() && !material) {
        dst.CopyFrom(src);
        return;
    }
    // Any other material composites src scaled over dst with its colour.
    Color tint = material ? material->color : Color::white();
    src.BeginDirect();
    Texture tex(src.width(), src.height());
    PixelView sv = src.view();
    // Copied row by row because the view's stride may differ from its width.
    for (int y = 0; y < src.height(); ++y)
        std::copy(sv.pixels + static_cast<size_t>(y) * sv.stride,
                  sv.pixels + static_cast<size_t>(y) * sv.stride + sv.width, tex.row(y));
    src.EndDirect();
    dst.BeginDirect();
    // Maps source pixels to target pixels: 320 wide onto 640 gives a factor of 2, and each axis
    // scales on its own.
    Affine2D m = Affine2D::Scale(static_cast<float>(dst.width()) / static_cast<float>(src.width()),
                                 static_cast<float>(dst.height()) / static_cast<float>(src.height()));
    Blitter::Draw(dst.view(), {0, 0, dst.width(), dst.height()}, tex, m, PremultipliedArgb(tint),
                  material && material->additive() ? BlendMode::Additive : BlendMode::Alpha);
    dst.EndDirect();
}

}  // namespace zr
