// Texture drawing loops. Design notes:
// - Pixels are premultiplied ARGB8888 in both the texture and the destination, so "over" is
//   d = s + d * (255 - sa) / 255 and a tint is a plain per-channel multiply.
// - Sampling is bilinear in 8-bit fixed point. Textures carry a transparent one-texel border, so
//   the outer half texel of every drawn texture fades out: edges come out anti-aliased for free.
// - A draw that is only a translation (optionally mirrored, either way or both) has the same
//   bilinear weights at every pixel; the shift path uses that to work on four pixels at a time
//   (a mirrored row is read backwards). Anything
//   rotated or scaled walks the inverse map per pixel. SSE2 is the baseline on x86-64; other
//   machines take the plain C++ loops, which tests compare against the vector ones.

#include "engine/render/Blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZR_BLIT_SSE2 1
#endif

namespace zr {
namespace {

bool gScalarOnly = false;

IntRect ClipTo(const PixelView& dst, IntRect clip) {
    clip.x0 = std::max(clip.x0, 0);
    clip.y0 = std::max(clip.y0, 0);
    clip.x1 = std::min(clip.x1, dst.width);
    clip.y1 = std::min(clip.y1, dst.height);
    return clip;
}

// ---- Scalar pixel helpers (two channels per 32-bit word).

inline uint32_t Lerp2(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t rb = ((((p & 0xff00ffu) * (256 - w)) + ((q & 0xff00ffu) * w)) >> 8) & 0xff00ffu;
    uint32_t ag = ((((p >> 8) & 0xff00ffu) * (256 - w)) + (((q >> 8) & 0xff00ffu) * w)) & 0xff00ff00u;
    return rb | ag;
}

inline uint32_t Bilinear(const uint32_t* p, int stride, uint32_t ax, uint32_t ay) {
    return Lerp2(Lerp2(p[0], p[1], ax), Lerp2(p[stride], p[stride + 1], ax), ay);
}

// x * y / 255 for two channels per word, rounded.
inline uint32_t Mul2(uint32_t x, uint32_t f) {
    uint32_t t = (x & 0xff00ffu) * f + 0x800080u;
    return ((t + ((t >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
}

inline uint32_t MulPixel(uint32_t p, uint32_t f) {
    return Mul2(p, f) | (Mul2(p >> 8, f) << 8);
}

inline uint32_t TintPixel(uint32_t s, uint32_t tint) {
    uint32_t a = ((s >> 24) * (tint >> 24) + 127) / 255,
             r = (((s >> 16) & 255) * ((tint >> 16) & 255) + 127) / 255;
    uint32_t g = (((s >> 8) & 255) * ((tint >> 8) & 255) + 127) / 255,
             b = ((s & 255) * (tint & 255) + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t AddSat(uint32_t d, uint32_t s) {
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8)
        out |= std::min<uint32_t>(255, ((d >> sh) & 255) + ((s >> sh) & 255)) << sh;
    return out;
}

inline void Put(uint32_t& d, uint32_t s, BlendMode mode) {
    if (s == 0) return;
    if (mode == BlendMode::Additive) {
        d = AddSat(d, s);
        return;
    }
    uint32_t inv = 255 - (s >> 24);
    d = inv == 0 ? s : s + MulPixel(d, inv);
}

#if ZR_BLIT_SSE2
// ---- SSE2 helpers: one pixel in the low four 16-bit lanes.

inline __m128i Div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i Bilinear1(__m128i top8, __m128i bot8, int ax, int ay) {
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(top8, zero);
    __m128i bot = _mm_unpacklo_epi8(bot8, zero);
    __m128i vert =
        _mm_add_epi16(_mm_slli_epi16(top, 8),
                      _mm_mullo_epi16(_mm_sub_epi16(bot, top), _mm_set1_epi16(static_cast<short>(ay))));
    vert = _mm_srli_epi16(vert, 8);
    // Weights (256 - ax) for the left texel's lanes, ax for the right one's.
    __m128i w = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - ax)),
                                   _mm_set1_epi16(static_cast<short>(ax)));
    __m128i h = _mm_mullo_epi16(vert, w);
    return _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
}

inline __m128i Bilinear1(const uint32_t* p, int stride, int ax, int ay) {
    return Bilinear1(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), ax, ay);
}

inline void Put1(uint32_t& d, __m128i s16, __m128i tint16, bool tinted, BlendMode mode) {
    const __m128i zero = _mm_setzero_si128();
    if (tinted) s16 = Div255(_mm_mullo_epi16(s16, tint16));
    int sa = _mm_extract_epi16(s16, 3);
    if (mode == BlendMode::Additive) {
        __m128i dv = _mm_cvtsi32_si128(static_cast<int>(d));
        d = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(dv, _mm_packus_epi16(s16, zero))));
        return;
    }
    if (sa == 0) {
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(s16, zero)) == 0xFFFF) return;
    } else if (sa < 255) {
        __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
        d16 = Div255(_mm_mullo_epi16(d16, _mm_set1_epi16(static_cast<short>(255 - sa))));
        s16 = _mm_add_epi16(s16, d16);
    }
    d = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s16, zero)));
}

inline __m128i Tint16(uint32_t tint) {
    __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(tint)), _mm_setzero_si128());
    return _mm_unpacklo_epi64(t, t);
}
#endif

// Splits k into floor and a 0..255 weight of the next sample.
inline void SplitWeight(double k, int& whole, int& weight) {
    double fl = std::floor(k);
    whole = static_cast<int>(fl);
    weight = static_cast<int>(std::lround((k - fl) * 256.0));
    if (weight >= 256) {
        weight = 0;
        ++whole;
    }
}

// Four texels from p - 3 to p, last first (a mirrored row read backwards).
#if ZR_BLIT_SSE2
inline __m128i LoadBackwards(const uint32_t* p) {
    return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 3)),
                             _MM_SHUFFLE(0, 1, 2, 3));
}
#endif

// The shift path's rows, for a texture read forwards (SX = 1) or mirrored (SX = -1).
template <int SX>
void ShiftRows(const PixelView& dst, const Texture& tex, int X0, int X1, int Y0, int Y1, int sy, int ox,
               int oy, int ax, int ay, uint32_t tint, BlendMode mode) {
    const int ts = tex.stride();
    const bool tinted = tint != 0xFFFFFFFFu;
    // The texel the pixel X of a row starts its sample at.
    auto texel = [ox](const uint32_t* row, int X) { return row + SX * X + ox; };

#if ZR_BLIT_SSE2
    // Four texels for the pixels X .. X + 3, starting at p (the first pixel's texel).
    auto load4 = [](const uint32_t* p) {
        if constexpr (SX > 0)
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        else
            return LoadBackwards(p);
    };
    if (!gScalarOnly && ax == 0 && ay == 0 && mode == BlendMode::Alpha) {
        // Texels land exactly on pixels (backgrounds, snapped text, UI at its own scale): no
        // filtering at all, and opaque runs are plain copies.
        const __m128i zero = _mm_setzero_si128();
        const __m128i t16 = Tint16(tint);
        const __m128i ff = _mm_set1_epi16(255);
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (int Y = Y0; Y < Y1; ++Y) {
            const uint32_t* src = tex.row(sy * Y + oy);
            uint32_t* out = dst.pixels + static_cast<size_t>(Y) * dst.stride;
            int X = X0;
            for (; X + 4 <= X1; X += 4) {
                __m128i sv = load4(texel(src, X));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF) continue;
                if (!tinted &&
                    _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), alphaMask)) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + X), sv);
                    continue;
                }
                __m128i lo = _mm_unpacklo_epi8(sv, zero), hi = _mm_unpackhi_epi8(sv, zero);
                if (tinted) {
                    lo = Div255(_mm_mullo_epi16(lo, t16));
                    hi = Div255(_mm_mullo_epi16(hi, t16));
                }
                __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + X));
                __m128i al = _mm_sub_epi16(ff, _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF));
                __m128i ah = _mm_sub_epi16(ff, _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF));
                __m128i dl = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), al));
                __m128i dh = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), ah));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + X),
                                 _mm_packus_epi16(_mm_add_epi16(lo, dl), _mm_add_epi16(hi, dh)));
            }
            for (; X < X1; ++X) Put1(out[X], Bilinear1(texel(src, X), ts, 0, 0), t16, tinted, mode);
        }
        return;
    }
    if (!gScalarOnly) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i w00 = _mm_set1_epi16(static_cast<short>((256 - ax) * (256 - ay) >> 8));
        const __m128i w01 = _mm_set1_epi16(static_cast<short>(ax * (256 - ay) >> 8));
        const __m128i w10 = _mm_set1_epi16(static_cast<short>((256 - ax) * ay >> 8));
        const __m128i w11 = _mm_set1_epi16(static_cast<short>(ax * ay >> 8));
        const __m128i t16 = Tint16(tint);
        const __m128i ff = _mm_set1_epi16(255);
        for (int Y = Y0; Y < Y1; ++Y) {
            const uint32_t* r0 = tex.row(sy * Y + oy);
            uint32_t* out = dst.pixels + static_cast<size_t>(Y) * dst.stride;
            int X = X0;
            for (; X + 4 <= X1; X += 4) {
                // Each pixel's texel and its right-hand neighbour, on this row and the next.
                const uint32_t* p = texel(r0, X);
                __m128i a = load4(p);
                __m128i b = load4(p + 1);
                __m128i c = load4(p + ts);
                __m128i e = load4(p + ts + 1);
                __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, e));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) == 0xFFFF) continue;
                __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w00),
                                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w01)),
                                           _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), w10),
                                                         _mm_mullo_epi16(_mm_unpacklo_epi8(e, zero), w11)));
                __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w00),
                                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w01)),
                                           _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), w10),
                                                         _mm_mullo_epi16(_mm_unpackhi_epi8(e, zero), w11)));
                lo = _mm_srli_epi16(lo, 8);
                hi = _mm_srli_epi16(hi, 8);
                if (tinted) {
                    lo = Div255(_mm_mullo_epi16(lo, t16));
                    hi = Div255(_mm_mullo_epi16(hi, t16));
                }
                __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + X));
                __m128i result;
                if (mode == BlendMode::Additive) {
                    result = _mm_adds_epu8(dv, _mm_packus_epi16(lo, hi));
                } else {
                    __m128i al = _mm_sub_epi16(ff, _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF));
                    __m128i ah = _mm_sub_epi16(ff, _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF));
                    __m128i dl = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), al));
                    __m128i dh = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), ah));
                    result = _mm_packus_epi16(_mm_add_epi16(lo, dl), _mm_add_epi16(hi, dh));
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + X), result);
            }
            for (; X < X1; ++X) Put1(out[X], Bilinear1(texel(r0, X), ts, ax, ay), t16, tinted, mode);
        }
        return;
    }
#endif
    for (int Y = Y0; Y < Y1; ++Y) {
        const uint32_t* r0 = tex.row(sy * Y + oy);
        uint32_t* out = dst.pixels + static_cast<size_t>(Y) * dst.stride;
        for (int X = X0; X < X1; ++X) {
            uint32_t s = Bilinear(texel(r0, X), ts, static_cast<uint32_t>(ax), static_cast<uint32_t>(ay));
            if (tinted && s) s = TintPixel(s, tint);
            Put(out[X], s, mode);
        }
    }
}

// ---- Shift path: dst(X, Y) samples texel-centre space (sx * X + kx, sy * Y + ky).
void DrawShift(const PixelView& dst, IntRect clip, const Texture& tex, const Affine2D& m, uint32_t tint,
               BlendMode mode) {
    const int W = tex.width(), H = tex.height();
    const int sx = m.a > 0 ? 1 : -1;
    const int sy = m.d > 0 ? 1 : -1;
    // Pixel centre X + 0.5 maps to u = X + 0.5 - e (mirrored: e - X - 0.5); the sample space is
    // u - 0.5.
    double kx = sx > 0 ? -static_cast<double>(m.e) : static_cast<double>(m.e) - 1.0;
    double ky = sy > 0 ? -static_cast<double>(m.f) : static_cast<double>(m.f) - 1.0;
    int ox, ax, oy, ay;
    SplitWeight(kx, ox, ax);
    SplitWeight(ky, oy, ay);
    // Texel indices must stay in [-1, W-1] x [-1, H-1] (the border is at -1 and W, H).
    int X0, X1, Y0, Y1;
    if (sx > 0) {
        X0 = std::max(clip.x0, -1 - ox);
        X1 = std::min(clip.x1, W - ox);
    } else {
        X0 = std::max(clip.x0, ox - W + 1);
        X1 = std::min(clip.x1, ox + 2);
    }
    if (sy > 0) {
        Y0 = std::max(clip.y0, -1 - oy);
        Y1 = std::min(clip.y1, H - oy);
    } else {
        Y0 = std::max(clip.y0, oy - H + 1);
        Y1 = std::min(clip.y1, oy + 2);
    }
    if (X0 >= X1 || Y0 >= Y1) return;
    if (sx > 0)
        ShiftRows<1>(dst, tex, X0, X1, Y0, Y1, sy, ox, oy, ax, ay, tint, mode);
    else
        ShiftRows<-1>(dst, tex, X0, X1, Y0, Y1, sy, ox, oy, ax, ay, tint, mode);
}

// Narrows the x range [lo, hi] (pixel centres) to where k * x + c0 lies within [mn, mx].
inline void ClipSpan(double k, double c0, double mn, double mx, double& lo, double& hi) {
    if (std::fabs(k) < 1e-12) {
        if (c0 < mn || c0 > mx) hi = lo - 1;
        return;
    }
    double t0 = (mn - c0) / k, t1 = (mx - c0) / k;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
}

// ---- Affine path: per-pixel inverse map in 16.16 fixed point.
void DrawAffine(const PixelView& dst, IntRect clip, const Texture& tex, const Affine2D& m, uint32_t tint,
                BlendMode mode) {
    const Affine2D inv = m.Inverse();
    const double W = tex.width(), H = tex.height();
    // Bounding box of the texture (with its border) in the destination.
    Vector2 corners[4] = {m.Apply({-1, -1}), m.Apply({static_cast<float>(W) + 1, -1}),
                          m.Apply({static_cast<float>(W) + 1, static_cast<float>(H) + 1}),
                          m.Apply({-1, static_cast<float>(H) + 1})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (auto& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    int X0 = std::max(clip.x0, static_cast<int>(std::floor(minX))),
        X1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)));
    int Y0 = std::max(clip.y0, static_cast<int>(std::floor(minY))),
        Y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
    const int ts = tex.stride();
    const bool tinted = tint != 0xFFFFFFFFu;
    const int64_t du = std::llround(static_cast<double>(inv.a) * 65536.0);
    const int64_t dv = std::llround(static_cast<double>(inv.b) * 65536.0);
    // Sample index (sample space + 1 for the border) must stay in [0, W] x [0, H].
    const int64_t maxU = static_cast<int64_t>(W) << 16, maxV = static_cast<int64_t>(H) << 16;
#if ZR_BLIT_SSE2
    const __m128i t16 = Tint16(tint);
#endif
    for (int Y = Y0; Y < Y1; ++Y) {
        double py = Y + 0.5;
        // Sample coordinate (with the border offset): s = u - 0.5 + 1 where u is the texel coordinate.
        double cu = static_cast<double>(inv.c) * py + inv.e + 0.5,
               cv = static_cast<double>(inv.d) * py + inv.f + 0.5;
        double lo = X0 + 0.5, hi = X1 - 0.5;
        ClipSpan(inv.a, cu, 0.0, W, lo, hi);
        ClipSpan(inv.b, cv, 0.0, H, lo, hi);
        if (hi < lo) continue;
        int sx = std::max(X0, static_cast<int>(std::ceil(lo - 0.5))),
            ex = std::min(X1, static_cast<int>(std::floor(hi - 0.5)) + 1);
        if (sx >= ex) continue;
        int64_t fu = std::llround((static_cast<double>(inv.a) * (sx + 0.5) + cu) * 65536.0);
        int64_t fv = std::llround((static_cast<double>(inv.b) * (sx + 0.5) + cv) * 65536.0);
        // Rounding can put the first or last pixel a hair outside: trim until both ends are inside.
        auto inside = [&](int64_t u, int64_t v) { return u >= 0 && u < maxU && v >= 0 && v < maxV; };
        while (sx < ex && !inside(fu, fv)) ++sx, fu += du, fv += dv;
        while (ex > sx && !inside(fu + du * (ex - 1 - sx), fv + dv * (ex - 1 - sx))) --ex;
        uint32_t* out = dst.pixels + static_cast<size_t>(Y) * dst.stride;
        const uint32_t* base = tex.row(-1) - 1;
        for (int X = sx; X < ex; ++X, fu += du, fv += dv) {
            int xi = static_cast<int>(fu >> 16), yi = static_cast<int>(fv >> 16);
            int ax = static_cast<int>((fu >> 8) & 255), ay = static_cast<int>((fv >> 8) & 255);
            const uint32_t* p = base + static_cast<size_t>(yi) * ts + xi;
#if ZR_BLIT_SSE2
            if (!gScalarOnly) {
                __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
                __m128i bot = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + ts));
                // Clear corners of rotated sprites: nothing to sample, nothing to blend.
                if (_mm_cvtsi128_si64(_mm_or_si128(top, bot)) == 0) continue;
                Put1(out[X], Bilinear1(top, bot, ax, ay), t16, tinted, mode);
                continue;
            }
#endif
            uint32_t s = Bilinear(p, ts, static_cast<uint32_t>(ax), static_cast<uint32_t>(ay));
            if (tinted && s) s = TintPixel(s, tint);
            Put(out[X], s, mode);
        }
    }
}

inline bool Near(float v, float target) {
    return std::fabs(v - target) < 1e-4f;
}

}  // namespace

Blitter::Path Blitter::ChoosePath(const Affine2D& m) {
    if ((Near(m.a, 1) || Near(m.a, -1)) && Near(m.b, 0) && Near(m.c, 0) && (Near(m.d, 1) || Near(m.d, -1)))
        return Path::Shift;
    return Path::Affine;
}

void Blitter::SetScalarOnly(bool scalarOnly) {
    gScalarOnly = scalarOnly;
}

void Blitter::Draw(const PixelView& dst, IntRect clip, const Texture& tex, const Affine2D& texToDst,
                   uint32_t tint, BlendMode mode) {
    if (!dst.pixels || (tint >> 24) == 0 || !texToDst.isFinite() || std::fabs(texToDst.determinant()) < 1e-8f)
        return;
    clip = ClipTo(dst, clip);
    if (clip.empty()) return;
    if (ChoosePath(texToDst) == Path::Shift)
        DrawShift(dst, clip, tex, texToDst, tint, mode);
    else
        DrawAffine(dst, clip, tex, texToDst, tint, mode);
}

void Blitter::DrawRegion(const PixelView& dst, IntRect clip, const Texture& tex, const BlitRegion& r,
                         const Affine2D& m, uint32_t tint, BlendMode mode) {
    if (!dst.pixels || (tint >> 24) == 0 || !m.isFinite() || std::fabs(m.determinant()) < 1e-8f) return;
    if (!(r.w > 0) || !(r.h > 0)) return;
    const double rw = r.quadW > 0 ? r.quadW : r.w, rh = r.quadH > 0 ? r.quadH : r.h;
    clip = ClipTo(dst, clip);
    if (clip.empty()) return;
    const Affine2D inv = m.Inverse();
    // Pixels per region unit across each pair of edges: distance to the edge u = 0 is u / |grad u|.
    const double gu = std::hypot(inv.a, inv.c), gv = std::hypot(inv.b, inv.d);
    const double mu = 0.5 * gu + 1e-6, mv = 0.5 * gv + 1e-6;
    const float qw = static_cast<float>(rw), qh = static_cast<float>(rh);
    Vector2 corners[4] = {m.Apply({0, 0}), m.Apply({qw, 0}), m.Apply({qw, qh}), m.Apply({0, qh})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (auto& p : corners) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    int X0 = std::max(clip.x0, static_cast<int>(std::floor(minX)) - 1),
        X1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)) + 1);
    int Y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)) - 1),
        Y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)) + 1);
    const bool tinted = tint != 0xFFFFFFFFu;
    // The texel box sampling may touch.
    const int bx0 = std::clamp(static_cast<int>(std::floor(r.x)), 0, tex.width() - 1);
    const int by0 = std::clamp(static_cast<int>(std::floor(r.y)), 0, tex.height() - 1);
    const int bw = std::clamp(static_cast<int>(std::ceil(r.x + r.w)) - bx0, 1, tex.width() - bx0);
    const int bh = std::clamp(static_cast<int>(std::ceil(r.y + r.h)) - by0, 1, tex.height() - by0);
    const double pw = r.w, ph = r.h;  // the wrap period

    // The inner loop walks region space in 16.16 fixed point, as the affine path does: a step
    // per pixel, integer compares for "well inside every edge" (coverage 1, the common case),
    // and the exact edge coverage only on the pixel or two along an edge.
    constexpr double kOne = 65536.0;
    auto fixed = [](double v) { return static_cast<int64_t>(std::llround(v * kOne)); };
    const int64_t du = fixed(inv.a), dv = fixed(inv.b);
    const int64_t fpw = std::max<int64_t>(1, fixed(pw)), fph = std::max<int64_t>(1, fixed(ph));
    // Coverage is 1 when u is at least half a pixel inside a smooth edge, or inside a hard one.
    const bool smoothL = r.smoothEdges & kEdgeLeft, smoothR = r.smoothEdges & kEdgeRight;
    const bool smoothT = r.smoothEdges & kEdgeTop, smoothB = r.smoothEdges & kEdgeBottom;
    const int64_t uIn0 = smoothL ? fixed(0.5 * gu) + 1 : 0,
                  uIn1 = smoothR ? fixed(rw - 0.5 * gu) - 1 : fixed(rw) - 1;
    const int64_t vIn0 = smoothT ? fixed(0.5 * gv) + 1 : 0,
                  vIn1 = smoothB ? fixed(rh - 0.5 * gv) - 1 : fixed(rh) - 1;
    // Clamped sampling keeps texel centres half a texel inside the region (or at its middle).
    const int64_t cu0 = fixed(std::min(0.5, pw * 0.5)), cu1 = fixed(std::max(pw - 0.5, pw * 0.5));
    const int64_t cv0 = fixed(std::min(0.5, ph * 0.5)), cv1 = fixed(std::max(ph - 0.5, ph * 0.5));
    const int64_t offU = fixed(r.offset.x), offV = fixed(r.offset.y);
    const int64_t baseU = fixed(static_cast<double>(r.x) - 0.5),
                  baseV = fixed(static_cast<double>(r.y) - 0.5);
    const int ts = tex.stride();
    auto edge = [](double dist, bool smooth) {
        return smooth ? std::clamp(dist + 0.5, 0.0, 1.0) : (dist >= 0 ? 1.0 : 0.0);
    };
    for (int Y = Y0; Y < Y1; ++Y) {
        double py = Y + 0.5;
        double cu = static_cast<double>(inv.c) * py + inv.e, cv = static_cast<double>(inv.d) * py + inv.f;
        double lo = X0 + 0.5, hi = X1 - 0.5;
        ClipSpan(inv.a, cu, -mu, rw + mu, lo, hi);
        ClipSpan(inv.b, cv, -mv, rh + mv, lo, hi);
        if (hi < lo) continue;
        int sx = std::max(X0, static_cast<int>(std::floor(lo - 0.5))),
            ex = std::min(X1, static_cast<int>(std::ceil(hi - 0.5)) + 1);
        uint32_t* out = dst.pixels + static_cast<size_t>(Y) * dst.stride;
        int64_t fu = fixed(inv.a * (sx + 0.5) + cu), fv = fixed(inv.b * (sx + 0.5) + cv);
        for (int X = sx; X < ex; ++X, fu += du, fv += dv) {
            uint32_t cover = 256;
            if (fu < uIn0 || fu > uIn1 || fv < vIn0 || fv > vIn1) {
                const double u = static_cast<double>(fu) / kOne, v = static_cast<double>(fv) / kOne;
                double cov = edge(u / gu, smoothL) * edge((rw - u) / gu, smoothR) * edge(v / gv, smoothT) *
                             edge((rh - v) / gv, smoothB);
                // A hard right or bottom edge owns only pixels strictly inside, so pieces that
                // meet share no pixel.
                if (!smoothR && u >= rw) cov = 0;
                if (!smoothB && v >= rh) cov = 0;
                if (cov <= 0) continue;
                if (cov < 1.0) cover = static_cast<uint32_t>(cov * 255.0 + 0.5);
            }
            int64_t su, sv;
            if (r.repeat) {
                su = (fu + offU) % fpw;
                sv = (fv + offV) % fph;
                su += su < 0 ? fpw : 0;
                sv += sv < 0 ? fph : 0;
            } else {
                su = std::clamp(fu, cu0, cu1);
                sv = std::clamp(fv, cv0, cv1);
            }
            su += baseU;
            sv += baseV;
            // Texel indices (floor) and 8-bit weights, then the four neighbours in the box.
            int x0 = static_cast<int>(su >> 16), y0 = static_cast<int>(sv >> 16);
            uint32_t ax = static_cast<uint32_t>((su >> 8) & 255), ay = static_cast<uint32_t>((sv >> 8) & 255);
            int x1 = x0 + 1, y1 = y0 + 1;
            if (r.repeat) {
                auto wrap = [](int i, int b0, int n) {
                    i = (i - b0) % n;
                    return b0 + (i < 0 ? i + n : i);
                };
                x0 = wrap(x0, bx0, bw), x1 = wrap(x1, bx0, bw), y0 = wrap(y0, by0, bh),
                y1 = wrap(y1, by0, bh);
            } else {
                x0 = std::clamp(x0, bx0, bx0 + bw - 1), x1 = std::clamp(x1, bx0, bx0 + bw - 1);
                y0 = std::clamp(y0, by0, by0 + bh - 1), y1 = std::clamp(y1, by0, by0 + bh - 1);
            }
            const uint32_t* r0 = tex.row(0) + static_cast<ptrdiff_t>(y0) * ts;
            const uint32_t* r1 = tex.row(0) + static_cast<ptrdiff_t>(y1) * ts;
            uint32_t s = Lerp2(Lerp2(r0[x0], r0[x1], ax), Lerp2(r1[x0], r1[x1], ax), ay);
            if (tinted && s) s = TintPixel(s, tint);
            if (cover < 256) s = MulPixel(s, cover);
            Put(out[X], s, mode);
        }
    }
}

}  // namespace zr
