/*
 * Splits a polygon into triangles by repeatedly cutting off a convex corner that has no other
 * outline point in it. The work is done on a list of indices, so the results refer to the caller's
 * points even after duplicates are dropped or the winding is turned round.
 */
#include "engine/render/Triangulate.h"

#include <algorithm>
#include <cmath>

namespace zr {

// Shoelace sum, with the modulo closing the outline from last point to first. Doubles limit the
// cancellation error when coordinates are large; a counter-clockwise unit square sums to 2 and
// returns 1.
float SignedArea(const std::vector<Vector2>& p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % n];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return static_cast<float>(a * 0.5);
}

namespace {
// Expects a, b, c counter-clockwise. Points on an edge count as inside, so they also block an ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    float d1 = Vector2::Cross(b - a, p - a), d2 = Vector2::Cross(c - b, p - b),
          d3 = Vector2::Cross(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}
}  // namespace

std::vector<int> Triangulate(const std::vector<Vector2>& outline) {
    std::vector<int> out;
    std::vector<int> idx;
    for (size_t i = 0; i < outline.size(); ++i) {
        if (!idx.empty() && outline[static_cast<size_t>(idx.back())] == outline[i]) continue;
        idx.push_back(static_cast<int>(i));
    }
    if (idx.size() > 1 &&
        outline[static_cast<size_t>(idx.front())] == outline[static_cast<size_t>(idx.back())])
        idx.pop_back();
    if (idx.size() < 3) return out;
    // Work counter-clockwise.
    if (SignedArea(outline) < 0) std::reverse(idx.begin(), idx.end());
    auto P = [&](int i) { return outline[static_cast<size_t>(i)]; };
    size_t guard = idx.size() * idx.size() + 10;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            Vector2 a = P(ia), b = P(ib), c = P(ic);
            if (Vector2::Cross(b - a, c - b) <= 1e-12f) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                int ik = idx[k];
                if (ik == ia || ik == ib || ik == ic) continue;
                if (InTriangle(P(ik), a, b, c)) empty = false;
            }
            if (!empty) continue;
            // For a counter-clockwise unit square 0, 1, 2, 3 the first ear is (3, 0, 1), leaving
            // 1, 2, 3 as the final triangle.
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // Degenerate or self-crossing outline: cut the remaining fan rather than loop forever.
        if (!clipped) {
            for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
            return out;
        }
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace zr
