// The matrices act on linear light, so sRGB values are decoded first and encoded after; a table
// of the 256 decoded values keeps a full-screen picture quick. Alpha stays as it is; the
// premultiplied pixels of a render target are un-premultiplied around the matrix.

#include "engine/render/ColourVision.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Blitter.h"
#include "engine/render/RenderTexture.h"

namespace zr {

namespace {

using Matrix = std::array<float, 9>;

// Each matrix is stored row by row, and each row sums to about one, so greys and white come out
// unchanged.
const Matrix& MatrixOf(ColourVision::Deficiency kind) {
    static const Matrix protan{0.152286f, 1.052583f,  -0.204868f, 0.114503f, 0.786281f,
                               0.099216f, -0.003882f, -0.048116f, 1.051998f};
    static const Matrix deutan{0.367322f, 0.860646f,  -0.227968f, 0.280085f, 0.672501f,
                               0.047413f, -0.011820f, 0.042940f,  0.968881f};
    static const Matrix tritan{1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                               0.147602f, 0.004733f,  0.691367f,  0.303900f};
    switch (kind) {
        case ColourVision::Deficiency::Protanopia:
            return protan;
        case ColourVision::Deficiency::Deuteranopia:
            return deutan;
        case ColourVision::Deficiency::Tritanopia:
            break;
    }
    return tritan;
}

// Built on the first call and shared afterwards; the index is the 8-bit sRGB channel value.
const std::array<float, 256>& Linear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            float c = static_cast<float>(i) / 255.0f;
            t[static_cast<size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

unsigned char Encode(float linear) {
    // The matrices have negative entries and some above one, so results leave the range: pure
    // green under protan gives a red of about 1.05, which is cut to 1.
    float c = std::clamp(linear, 0.0f, 1.0f);
    float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<unsigned char>(std::lround(s * 255.0f));
}

}  // namespace

bool ColourVision::Parse(const std::string& name, Deficiency& out) {
    if (name == "protanopia")
        out = Deficiency::Protanopia;
    else if (name == "deuteranopia")
        out = Deficiency::Deuteranopia;
    else if (name == "tritanopia")
        out = Deficiency::Tritanopia;
    else
        return false;
    return true;
}

void ColourVision::Simulate(unsigned char rgb[3], Deficiency kind) {
    const Matrix& m = MatrixOf(kind);
    const auto& lin = Linear();
    // All three channels are read before the first write, because the result replaces the input in
    // the same array.
    float r = lin[rgb[0]], g = lin[rgb[1]], b = lin[rgb[2]];
    rgb[0] = Encode(m[0] * r + m[1] * g + m[2] * b);
    rgb[1] = Encode(m[3] * r + m[4] * g + m[5] * b);
    rgb[2] = Encode(m[6] * r + m[7] * g + m[8] * b);
}

void ColourVision::Simulate(RenderTexture& picture, Deficiency kind) {
    picture.BeginDirect();
    PixelView v = picture.view();
    for (int y = 0; y < v.height; ++y) {
        uint32_t* row = v.pixels + static_cast<size_t>(y) * static_cast<size_t>(v.stride);
        for (int x = 0; x < v.width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            // A fully transparent pixel has no colour to recover, and the division by alpha below
            // would fail.
            if (a == 0) continue;
            unsigned char rgb[3];
            for (int c = 0; c < 3; ++c) {
                uint32_t pre = (p >> (16 - 8 * c)) & 0xFF;
                // Rounded division: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
                // The cap keeps a channel larger than its alpha from overflowing the byte.
                rgb[c] = static_cast<unsigned char>(std::min<uint32_t>(255, (pre * 255 + a / 2) / a));
            }
            Simulate(rgb, kind);
            uint32_t out = a << 24;
            // The way back, also rounded: 128 at alpha 128 gives (16384 + 127) / 255 = 64. A
            // channel of 255 gives exactly alpha, so the result stays validly premultiplied.
            for (int c = 0; c < 3; ++c) out |= ((rgb[c] * a + 127) / 255) << (16 - 8 * c);
            row[x] = out;
        }
    }
    picture.EndDirect();
}

}  // namespace zr
