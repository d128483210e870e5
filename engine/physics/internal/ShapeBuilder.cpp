/*
 * Maps local geometry into the target frame first and only then splits, filters and converts it,
 * so the size limits apply to the shapes the solver will really see. Build picks the route by
 * kind: circles become one shape, polygon paths go through ConvexPieces and then MakePolygon, and
 * edge paths become separate segments. Results are appended to the caller's ShapeList, whose
 * dropped flag is set here but not cleared, so it adds up over several calls on one list.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/PolygonDecomposition.h"

namespace zr::physics {
namespace {

b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}

// Andrew's monotone chain; drops points within the solver's weld distance and collinear ones.
std::vector<Vector2> Hull(std::vector<Vector2> pts) {
    // Sorting by x, then y, is what lets the two sweeps below build the lower and upper chains.
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> unique;
    for (Vector2 p : pts) {
        bool near = false;
        for (Vector2 q : unique)
            if ((p - q).sqrMagnitude() < b2_linearSlop * b2_linearSlop) {
                near = true;
                break;
            }
        if (!near) unique.push_back(p);
    }
    // Too few distinct points for a hull; MakePolygon turns this into false.
    if (unique.size() < 3) return unique;
    std::vector<Vector2> h(2 * unique.size());
    size_t k = 0;
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return Vector2::Cross(a - o, b - o); };
    // Lower chain from left to right. Popping on <= 0 removes right turns and straight-line
    // points, leaving a counter-clockwise order.
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], unique[i]) <= 0) --k;
        h[k++] = unique[i];
    }
    // Upper chain, going back to the left. The bound t stops the pops from eating into the
    // finished lower chain.
    for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], unique[i - 1]) <= 0) --k;
        h[k++] = unique[i - 1];
    }
    // The upper chain ends on the starting point again, so that repeat is cut off.
    h.resize(k - 1);
    return h;
}

}  // namespace

// The reference points into s, so it is valid only while s lives and keeps the same alternative.
const b2Shape& ShapeBuilder::AsShape(const SolverShape& s) {
    return *std::visit([](const auto& shape) -> const b2Shape* { return &shape; }, s);
}

bool ShapeBuilder::MakePolygon(const std::vector<Vector2>& points, b2PolygonShape& out) {
    std::vector<Vector2> hull = Hull(points);
    if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    float area2 = PolygonDecomposition::SignedArea2(hull);
    // Box2D asserts on slivers; keep a margin above its own limit.
    if (!(area2 > 1e-5f)) return false;
    for (size_t i = 0; i < hull.size(); ++i)
        if ((hull[(i + 1) % hull.size()] - hull[i]).sqrMagnitude() < b2_linearSlop * b2_linearSlop)
            return false;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < hull.size(); ++i) v[i] = B2(hull[i]);
    out.Set(v, static_cast<int32>(hull.size()));
    return true;
}

void ShapeBuilder::Build(const Geometry& g, const Affine2& toFrame, ShapeList& out) {
    if (!toFrame.Finite()) {
        out.dropped = true;
        return;
    }
    switch (g.kind) {
        case Geometry::Kind::Circle: {
            // One factor scales the radius, so a circle under uneven scaling stays a circle
            // instead of becoming an ellipse. A negative radius counts as its absolute value.
            float r = std::fabs(g.radius) * toFrame.MaxAxisScale();
            if (!(r > 1e-4f) || !std::isfinite(r)) {
                out.dropped = true;
                return;
            }
            b2CircleShape c;
            c.m_p = B2(toFrame.Apply(g.center));
            c.m_radius = r;
            out.shapes.emplace_back(c);
            return;
        }
        case Geometry::Kind::Polygon: {
            // Each path is split on its own, so a path inside another adds shapes and does not cut
            // a hole. Mirroring may reverse the winding here; ConvexPieces restores it.
            for (const auto& path : g.paths) {
                std::vector<Vector2> mapped;
                mapped.reserve(path.size());
                for (Vector2 p : path) mapped.push_back(toFrame.Apply(p));
                auto pieces = PolygonDecomposition::ConvexPieces(mapped, b2_maxPolygonVertices);
                if (pieces.empty()) out.dropped = true;
                for (const auto& piece : pieces) {
                    b2PolygonShape poly;
                    if (MakePolygon(piece, poly))
                        out.shapes.emplace_back(poly);
                    else
                        out.dropped = true;
                }
            }
            return;
        }
        case Geometry::Kind::Edge: {
            // The chain stays open: no segment joins the last point to the first unless the path
            // repeats it.
            for (const auto& path : g.paths) {
                bool have = false;
                Vector2 last;
                for (Vector2 p : path) {
                    Vector2 q = toFrame.Apply(p);
                    if (!have) {
                        last = q;
                        have = true;
                        continue;
                    }
                    // Points closer than the solver's tolerance merge into one.
                    if ((q - last).sqrMagnitude() < b2_linearSlop * b2_linearSlop) continue;
                    // The distance runs from the last kept point, so short steps add up. With a
                    // tolerance of 0.005, points at 0, 0.003 and 0.006 give one segment from 0 to
                    // 0.006.
                    b2EdgeShape e;
                    e.SetTwoSided(B2(last), B2(q));
                    out.shapes.emplace_back(e);
                    last = q;
                }
            }
            return;
        }
    }
}

std::vector<std::vector<Vector2>> ShapeBuilder::Outline(const Geometry& g) {
    if (g.kind != Geometry::Kind::Circle) return g.paths;
    std::vector<Vector2> ring;
    for (int i = 0; i < kCircleOutlineSides; ++i) {
        // Steps of 11.25 degrees from the +x side, counter-clockwise. The first point is not
        // repeated at the end.
        float a = 2.0f * Mathf::PI * static_cast<float>(i) / kCircleOutlineSides;
        ring.push_back(g.center + Vector2{std::cos(a), std::sin(a)} * std::fabs(g.radius));
    }
    return {ring};
}

}  // namespace zr::physics
