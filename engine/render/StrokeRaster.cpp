#include "engine/render/StrokeRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZR_STROKE_SSE 1
#endif

namespace zr {
namespace {

// Scratch coverage and position-along-the-line per pixel of the line's box. Coverage is kept
// zeroed between lines (the composite clears what it read); the position needs no clearing, as it
// is read only where this line's coverage is above zero, and written wherever that was set.
struct Scratch {
    std::vector<float> cover, along;
    std::vector<int> rowMin, rowMax;
    int w = 0, h = 0;
    void fit(int width, int height) {
        size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
        if (cover.size() < n) {
            cover.assign(n, 0.0f);
            along.assign(n, 0.0f);
        }
        if (rowMin.size() < static_cast<size_t>(height)) {
            rowMin.resize(static_cast<size_t>(height));
            rowMax.resize(static_cast<size_t>(height));
        }
        w = width;
        h = height;
        std::fill(rowMin.begin(), rowMin.begin() + height, width);
        std::fill(rowMax.begin(), rowMax.begin() + height, -1);
    }
};
Scratch& S() {
    static Scratch s;
    return s;
}

// Extends [lo, hi] to cover the part of row y inside the disc (c, r).
inline void DiscSpan(Vector2 c, float r, float y, float& lo, float& hi) {
    float dy = y - c.y;
    if (std::fabs(dy) > r) return;
    float dx = std::sqrt(r * r - dy * dy);
    lo = std::min(lo, c.x - dx);
    hi = std::max(hi, c.x + dx);
}

}  // namespace

void StrokeRaster::Draw(const PixelView& dst, IntRect clip, std::span<const Vector2> pts, float width,
                        std::span<const Color> colors, bool roundCaps, bool closed, BlendMode mode) {
    if (pts.size() < 2 || colors.empty() || !(width > 0) || !std::isfinite(width)) return;
    for (const auto& p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // Lines thinner than a pixel are drawn a pixel wide and fainter.
    float fade = std::min(1.0f, width);
    float hw = std::max(width, 1.0f) * 0.5f;
    float reach = hw + 0.5f;  // coverage reaches zero half a pixel outside the edge
    std::vector<Vector2> path(pts.begin(), pts.end());
    if (closed && path.front() != path.back()) path.push_back(path.front());
    const size_t n = path.size();

    float minX = path[0].x, maxX = minX, minY = path[0].y, maxY = minY;
    for (const auto& p : path)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
        maxY = std::max(maxY, p.y);
    clip.x0 = std::max({clip.x0, 0, static_cast<int>(std::floor(minX - reach))});
    clip.y0 = std::max({clip.y0, 0, static_cast<int>(std::floor(minY - reach))});
    clip.x1 = std::min({clip.x1, dst.width, static_cast<int>(std::ceil(maxX + reach)) + 1});
    clip.y1 = std::min({clip.y1, dst.height, static_cast<int>(std::ceil(maxY + reach)) + 1});
    if (clip.empty()) return;
    const int bw = clip.x1 - clip.x0, bh = clip.y1 - clip.y0;
    Scratch& sc = S();
    sc.fit(bw, bh);
    const bool squareEnds = !roundCaps && !closed;
    const bool graded = colors.size() >= pts.size();

    for (size_t i = 0; i + 1 < n; ++i) {
        Vector2 a = path[i], b = path[i + 1];
        Vector2 ab = b - a;
        float len = ab.magnitude();
        Vector2 d = len > 1e-6f ? ab / len : Vector2{1, 0};
        Vector2 nrm = Vector2::Perpendicular(d);
        bool cutStart = squareEnds && i == 0, cutEnd = squareEnds && i + 2 == n;
        int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
        int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)) + 1);
        for (int y = y0; y < y1; ++y) {
            float py = static_cast<float>(y) + 0.5f;
            // The capsule is convex: its row is one interval, the hull of the end discs' rows and
            // the band's row.
            float lo = 1e30f, hi = -1e30f;
            DiscSpan(a, reach, py, lo, hi);
            DiscSpan(b, reach, py, lo, hi);
            if (std::fabs(nrm.x) > 1e-6f) {
                // Band: |(p - a) . n| <= reach and 0 <= (p - a) . d <= len.
                float base = a.x - (py - a.y) * nrm.y / nrm.x;
                float e0 = base - reach / nrm.x, e1 = base + reach / nrm.x;
                float blo = std::min(e0, e1), bhi = std::max(e0, e1);
                if (std::fabs(d.x) > 1e-6f) {
                    float s0 = a.x - (py - a.y) * d.y / d.x, s1 = s0 + len / d.x;
                    blo = std::max(blo, std::min(s0, s1));
                    bhi = std::min(bhi, std::max(s0, s1));
                } else if ((py - a.y) * d.y < 0 || (py - a.y) * d.y > len) {
                    blo = 1, bhi = 0;
                }
                if (blo <= bhi) lo = std::min(lo, blo), hi = std::max(hi, bhi);
            } else if (std::fabs(py - a.y) <= reach) {
                lo = std::min(lo, std::min(a.x, b.x));
                hi = std::max(hi, std::max(a.x, b.x));
            }
            if (lo > hi) continue;
            int x0 = std::max(clip.x0, static_cast<int>(std::floor(lo - 0.5f)));
            int x1 = std::min(clip.x1, static_cast<int>(std::ceil(hi - 0.5f)) + 1);
            if (x0 >= x1) continue;
            const int row = y - clip.y0;
            float* cov = sc.cover.data() + static_cast<size_t>(row) * bw - clip.x0;
            float* alg = sc.along.data() + static_cast<size_t>(row) * bw - clip.x0;
            sc.rowMin[static_cast<size_t>(row)] = std::min(sc.rowMin[static_cast<size_t>(row)], x0 - clip.x0);
            sc.rowMax[static_cast<size_t>(row)] =
                std::max(sc.rowMax[static_cast<size_t>(row)], x1 - 1 - clip.x0);
            // Walk the row: the offset from a grows by one pixel in x, so its projections on the
            // segment's direction and normal grow by d.x and n.x.
            float apx = static_cast<float>(x0) + 0.5f - a.x, apy = py - a.y;
            float proj = apx * d.x + apy * d.y, perp = apx * nrm.x + apy * nrm.y;
            const float inner2 = (reach - 1) > 0 ? (reach - 1) * (reach - 1) : 0.0f, reach2 = reach * reach;
            int x = x0;
#if ZR_STROKE_SSE
            if (!cutStart && !cutEnd) {
                // Four pixels at a time; the square root is cheap in vector form.
                const __m128 step = _mm_set_ps(3, 2, 1, 0);
                const __m128 vdx = _mm_set1_ps(d.x), vnx = _mm_set1_ps(nrm.x);
                const __m128 vlen = _mm_set1_ps(len), vreach = _mm_set1_ps(reach),
                             vreach2 = _mm_set1_ps(reach2);
                const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
                const __m128 vseg = _mm_set1_ps(static_cast<float>(i)),
                             vinvLen = _mm_set1_ps(len > 0 ? 1.0f / len : 0.0f);
                __m128 vproj = _mm_add_ps(_mm_set1_ps(proj), _mm_mul_ps(step, vdx));
                __m128 vperp = _mm_add_ps(_mm_set1_ps(perp), _mm_mul_ps(step, vnx));
                const __m128 vdx4 = _mm_set1_ps(4 * d.x), vnx4 = _mm_set1_ps(4 * nrm.x);
                for (; x + 4 <= x1; x += 4) {
                    __m128 t = _mm_min_ps(_mm_max_ps(vproj, zero), vlen);
                    __m128 al = _mm_sub_ps(vproj, t);
                    __m128 dist2 = _mm_add_ps(_mm_mul_ps(al, al), _mm_mul_ps(vperp, vperp));
                    if (_mm_movemask_ps(_mm_cmplt_ps(dist2, vreach2)) != 0) {
                        __m128 c = _mm_min_ps(_mm_max_ps(_mm_sub_ps(vreach, _mm_sqrt_ps(dist2)), zero), one);
                        __m128 old = _mm_loadu_ps(cov + x);
                        __m128 more = _mm_cmpgt_ps(c, old);
                        _mm_storeu_ps(cov + x, _mm_max_ps(c, old));
                        if (graded && _mm_movemask_ps(more)) {
                            __m128 pos = _mm_add_ps(vseg, _mm_mul_ps(t, vinvLen));
                            __m128 prev = _mm_loadu_ps(alg + x);
                            _mm_storeu_ps(alg + x,
                                          _mm_or_ps(_mm_and_ps(more, pos), _mm_andnot_ps(more, prev)));
                        }
                    }
                    vproj = _mm_add_ps(vproj, vdx4);
                    vperp = _mm_add_ps(vperp, vnx4);
                }
                proj += static_cast<float>(x - x0) * d.x;
                perp += static_cast<float>(x - x0) * nrm.x;
            }
#endif
            for (; x < x1; ++x, proj += d.x, perp += nrm.x) {
                float t = std::clamp(proj, 0.0f, len);
                float along2 = proj - t;  // past an end: distance along the direction
                float dist2 = along2 * along2 + perp * perp;
                if (dist2 >= reach2) continue;
                // Only the one-pixel rim needs the square root.
                float c = dist2 <= inner2 ? 1.0f : reach - std::sqrt(dist2);
                // A square end: the line stops at the end point, smoothed over a pixel.
                if (cutStart) c = std::min(c, std::clamp(proj + 0.5f, 0.0f, 1.0f));
                if (cutEnd) c = std::min(c, std::clamp(len - proj + 0.5f, 0.0f, 1.0f));
                if (c > cov[x]) {
                    cov[x] = c;
                    // Segment index plus the fraction along it, for the colour.
                    if (graded) alg[x] = static_cast<float>(i) + (len > 0 ? t / len : 0.0f);
                }
            }
        }
    }

    // Composite once through the union's coverage, in premultiplied 8-bit: each point's colour
    // is premultiplied once; fully covered pixels of an opaque one-colour line are plain stores.
    std::vector<uint32_t> premul(colors.size());
    for (size_t k = 0; k < colors.size(); ++k) {
        const Color& c = colors[k];
        float a = Mathf::Clamp01(c.a) * fade;
        premul[k] = (static_cast<uint32_t>(a * 255.0f + 0.5f) << 24) |
                    (static_cast<uint32_t>(Mathf::Clamp01(c.r) * a * 255.0f + 0.5f) << 16) |
                    (static_cast<uint32_t>(Mathf::Clamp01(c.g) * a * 255.0f + 0.5f) << 8) |
                    static_cast<uint32_t>(Mathf::Clamp01(c.b) * a * 255.0f + 0.5f);
    }
    const uint32_t solid = premul[0];
    const bool opaque = !graded && (solid >> 24) == 255 && mode == BlendMode::Alpha;
    // x * f / 255 for two channels packed in a word.
    auto mul2 = [](uint32_t x, uint32_t f) {
        uint32_t t = (x & 0xff00ffu) * f + 0x800080u;
        return ((t + ((t >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    };
    auto scale = [&](uint32_t p, uint32_t f) { return mul2(p, f) | (mul2(p >> 8, f) << 8); };
    auto lerp2 = [](uint32_t p, uint32_t q, uint32_t w) {
        uint32_t rb = ((((p & 0xff00ffu) * (256 - w)) + ((q & 0xff00ffu) * w)) >> 8) & 0xff00ffu;
        uint32_t ag = ((((p >> 8) & 0xff00ffu) * (256 - w)) + (((q >> 8) & 0xff00ffu) * w)) & 0xff00ff00u;
        return rb | ag;
    };
    // Between the colours of the segment's two points, by the position along the line.
    auto Graded = [&](float at) {
        size_t k = std::min(static_cast<size_t>(at), n - 2);
        uint32_t f = static_cast<uint32_t>((at - static_cast<float>(k)) * 256.0f);
        const size_t next = k + 1 < pts.size() ? k + 1 : 0;
        return lerp2(premul[k], premul[next], std::min(f, 256u));
    };
    for (int row = 0; row < bh; ++row) {
        int lo = sc.rowMin[static_cast<size_t>(row)], hi = sc.rowMax[static_cast<size_t>(row)];
        if (lo > hi) continue;
        float* cov = sc.cover.data() + static_cast<size_t>(row) * bw;
        float* alg = sc.along.data() + static_cast<size_t>(row) * bw;
        uint32_t* out = dst.pixels + static_cast<size_t>(row + clip.y0) * dst.stride + clip.x0;
        int x = lo;
#if ZR_STROKE_SSE
        if (mode == BlendMode::Alpha) {
            // Four pixels at a time: the colour (one, or each pixel's own along the line) times
            // coverage, then "over". Empty quads cost one compare.
            const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
            const __m128 k255 = _mm_set1_ps(255.0f), onef = _mm_set1_ps(1.0f), zerof = _mm_setzero_ps();
            const __m128i solid4 = _mm_set1_epi32(static_cast<int>(solid));
            auto div255 = [&](__m128i v) {
                v = _mm_add_epi16(v, c128);
                return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
            };
            for (; x + 4 <= hi + 1; x += 4) {
                __m128 c4 = _mm_loadu_ps(cov + x);
                int any = _mm_movemask_ps(_mm_cmpgt_ps(c4, zerof));
                if (!any) continue;
                _mm_storeu_ps(cov + x, zerof);
                __m128i src4 = solid4;
                if (graded) {
                    alignas(16) uint32_t lane[4] = {0, 0, 0, 0};
                    for (int k = 0; k < 4; ++k)
                        if (any & (1 << k)) lane[k] = Graded(alg[x + k]);
                    src4 = _mm_load_si128(reinterpret_cast<const __m128i*>(lane));
                } else if (opaque && _mm_movemask_ps(_mm_cmpge_ps(c4, onef)) == 0xF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), solid4);
                    continue;
                }
                // Coverage bytes c0..c3, each repeated over its pixel's four channels.
                __m128i ci = _mm_cvtps_epi32(_mm_mul_ps(_mm_min_ps(_mm_max_ps(c4, zerof), onef), k255));
                __m128i c16 = _mm_packs_epi32(ci, ci);       // c0 c1 c2 c3 c0 c1 c2 c3
                __m128i cLo = _mm_unpacklo_epi16(c16, c16);  // c0 c0 c1 c1 c2 c2 c3 c3
                __m128i cA = _mm_unpacklo_epi32(cLo, cLo);   // c0 x4, c1 x4
                __m128i cB = _mm_unpackhi_epi32(cLo, cLo);   // c2 x4, c3 x4
                __m128i sA = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(src4, zero), cA));
                __m128i sB = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(src4, zero), cB));
                __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
                __m128i aA = _mm_sub_epi16(ff, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sA, 0xFF), 0xFF));
                __m128i aB = _mm_sub_epi16(ff, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sB, 0xFF), 0xFF));
                __m128i dA = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), aA));
                __m128i dB = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), aB));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                                 _mm_packus_epi16(_mm_add_epi16(sA, dA), _mm_add_epi16(sB, dB)));
            }
        }
#endif
        for (; x <= hi; ++x) {
            float c = cov[x];
            if (c <= 0) continue;
            cov[x] = 0;
            if (opaque && c >= 1.0f) {
                out[x] = solid;
                continue;
            }
            uint32_t src = graded ? Graded(alg[x]) : solid;
            uint32_t cv = static_cast<uint32_t>(c * 255.0f + 0.5f);
            if (cv < 255) src = scale(src, cv);
            if (src == 0) continue;
            uint32_t d = out[x];
            if (mode == BlendMode::Additive) {
                uint32_t sum = 0;
                for (int sh = 0; sh < 32; sh += 8)
                    sum |= std::min<uint32_t>(255, ((d >> sh) & 255) + ((src >> sh) & 255)) << sh;
                out[x] = sum;
            } else {
                out[x] = src + scale(d, 255 - (src >> 24));
            }
        }
    }
}

}  // namespace zr
