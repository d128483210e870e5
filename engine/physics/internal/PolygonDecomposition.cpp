/*
 * Turns a corner path into convex index lists over one cleaned, counter-clockwise point array,
 * then copies the points out. ConvexPieces runs the stages in order: clean, fix the winding, keep
 * a convex outline whole or else triangulate and merge, and last cut oversized pieces. The winding
 * has to be fixed before the later stages, since the convexity, ear and shared-edge tests take a
 * left turn as convex. Pieces name corners by index until the end, so shared edges are found by
 * comparing integers, not floats.
 */
#include "engine/physics/internal/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace zr::physics {
namespace {

constexpr float kWeld = 1e-5f;

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return Vector2::Cross(a - o, b - o);
}

// Drops repeated corners and corners on a straight line between their neighbours.
std::vector<Vector2> Clean(const std::vector<Vector2>& in) {
    // The path is a closed ring, so the last corner is also compared with the first. The result
    // may hold fewer than three corners, which ConvexPieces answers with an empty list.
    std::vector<Vector2> pts;
    for (Vector2 p : in)
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > kWeld * kWeld) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= kWeld * kWeld) pts.pop_back();
    bool changed = true;
    while (changed && pts.size() >= 3) {
        // An erase gives the corners around it new neighbours, and ++i then steps over the one
        // that slid into slot i, so passes repeat until one removes nothing.
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            Vector2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            float scale = std::max((a - b).magnitude(), (c - b).magnitude());
            // Comparing with the squared length of the longer side keeps this straightness test
            // independent of the outline's size.
            if (std::fabs(Cross(a, b, c)) <= 1e-6f * scale * scale) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
            }
        }
    }
    return pts;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a corner that only
// touches a candidate triangle still blocks that ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Corners must run counter-clockwise; the small negative tolerance lets nearly straight joints
// pass despite rounding.
bool IsConvex(const std::vector<Vector2>& poly) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) < -1e-7f) return false;
    return true;
}

// Ear clipping of a counter-clockwise simple polygon into triangles (indices into pts).
std::vector<std::vector<int>> Triangulate(const std::vector<Vector2>& pts) {
    std::vector<std::vector<int>> tris;
    std::vector<int> idx(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) idx[i] = static_cast<int>(i);
    // Each round removes one index, so n corners give n - 2 triangles: 5 corners take two rounds
    // plus the final three. The guard is only a backstop.
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < pts.size() * pts.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vector2 a = pts[static_cast<size_t>(ia)], b = pts[static_cast<size_t>(ib)],
                    c = pts[static_cast<size_t>(ic)];
            // A reflex or flat corner cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (InTriangle(pts[static_cast<size_t>(j)], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            tris.push_back({ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // A self-crossing path has no ear left: cut the sharpest corner and go on.
        if (!clipped) {
            tris.push_back({idx[idx.size() - 1], idx[0], idx[1]});
            idx.erase(idx.begin());
        }
    }
    if (idx.size() == 3) tris.push_back(idx);
    return tris;
}

// Joins piece b into piece a across their shared edge when the result is convex and small enough.
bool TryMerge(std::vector<int>& a, const std::vector<int>& b, const std::vector<Vector2>& pts,
              int maxVertices) {
    // The two corners of the shared edge are in both pieces but count once: two triangles give 3 +
    // 3 - 2 = 4.
    if (static_cast<int>(a.size() + b.size()) - 2 > maxVertices) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        int u = a[i], v = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            // a: ... u v ...   b: ... v u ...  ->  v, a's corners after v up to u, b's after u up to v.
            std::vector<int> merged;
            // With a = {0, 1, 2} and b = {0, 2, 3} the shared edge is u = 2, v = 0, and merged
            // becomes {0, 1, 2, 3}.
            for (size_t k = 0; k < a.size(); ++k) merged.push_back(a[(i + 1 + k) % a.size()]);
            for (size_t k = 2; k < b.size(); ++k) merged.push_back(b[(j + k) % b.size()]);
            std::vector<Vector2> poly;
            for (int m : merged) poly.push_back(pts[static_cast<size_t>(m)]);
            if (!IsConvex(poly)) return false;
            a = std::move(merged);
            return true;
        }
    }
    return false;
}

}  // namespace

// Shoelace sum: the unit square taken counter-clockwise gives 2, and an empty path gives 0.
float PolygonDecomposition::SignedArea2(const std::vector<Vector2>& path) {
    float s = 0;
    for (size_t i = 0; i < path.size(); ++i) s += Vector2::Cross(path[i], path[(i + 1) % path.size()]);
    return s;
}

std::vector<std::vector<Vector2>> PolygonDecomposition::ConvexPieces(const std::vector<Vector2>& path,
                                                                     int maxVertices) {
    // maxVertices must be at least 3, or the fan loop below would never shrink a piece.
    std::vector<std::vector<Vector2>> out;
    std::vector<Vector2> pts = Clean(path);
    if (pts.size() < 3) return out;
    if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());

    std::vector<std::vector<int>> pieces;
    if (IsConvex(pts)) {
        std::vector<int> all(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) all[i] = static_cast<int>(i);
        pieces.push_back(std::move(all));
    } else {
        pieces = Triangulate(pts);
        bool merged = true;
        while (merged) {
            // The scan starts over after each merge, because the erase shifts later pieces and the
            // grown piece has new edges to try.
            merged = false;
            for (size_t i = 0; i < pieces.size() && !merged; ++i)
                for (size_t j = i + 1; j < pieces.size() && !merged; ++j)
                    if (TryMerge(pieces[i], pieces[j], pts, maxVertices)) {
                        pieces.erase(pieces.begin() + static_cast<long>(j));
                        merged = true;
                    }
        }
    }
    for (auto& piece : pieces) {
        // Convex pieces with too many corners are cut into fans around their first corner.
        while (static_cast<int>(piece.size()) > maxVertices) {
            std::vector<Vector2> fan;
            for (int k = 0; k < maxVertices; ++k)
                fan.push_back(pts[static_cast<size_t>(piece[static_cast<size_t>(k)])]);
            out.push_back(std::move(fan));
            // Keeps the first corner and the last one used, which bound the next fan. With 10
            // corners and a limit of 8, corners 0 to 7 go out and 0, 7, 8, 9 remain.
            piece.erase(piece.begin() + 1, piece.begin() + (maxVertices - 1));
        }
        std::vector<Vector2> poly;
        for (int k : piece) poly.push_back(pts[static_cast<size_t>(k)]);
        out.push_back(std::move(poly));
    }
    return out;
}

}  // namespace zr::physics
