// Levels hold a handful of wheels and a rope wraps two or three at most, so every path of the graph
// up to that depth is laid and the list is ranked whole. Each wrap is planned from the rope's last
// anchor: the tangent point where the rope meets the wheel, the arc it lies on, and the tangent
// toward the next wheel's meeting point (or the target). That is close enough for choosing drag
// points; the real play decides the rest.

#include "tools/SolverRoutes.h"

#include <algorithm>
#include <cmath>

namespace zr {
namespace {

constexpr float kTau = 6.28318530718f;
// The view's width (world units); drag points stay inside it. (The rounds family's views go down
// the level, so height is left alone.)
constexpr float kMaxX = 5.25f;
constexpr float kRoundReach = 2.5f;
// A segment passing this close to a deadly part costs as much as this much more rope.
constexpr float kDangerReach = 0.45f;
constexpr float kDangerCost = 4.0f;

float AngleOf(Vector2 v) {
    return std::atan2(v.y, v.x);
}

Vector2 OnCircle(const SolverWheel& w, float angle, float radius) {
    return w.centre + Vector2{std::cos(angle), std::sin(angle)} * radius;
}

// Distance from p to the segment a-b.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return ((a + ab * t) - p).magnitude();
}

// How many deadly boxes (grown by the reach) the segment passes through, sampled along it.
int DangersNear(const SolverLevel& level, Vector2 a, Vector2 b) {
    int n = 0;
    for (const Rect& r : level.dangers) {
        Rect grown{r.x - kDangerReach, r.y - kDangerReach, r.width + 2 * kDangerReach,
                   r.height + 2 * kDangerReach};
        float len = (b - a).magnitude();
        int steps = std::max(2, static_cast<int>(len / 0.1f));
        for (int i = 0; i <= steps; ++i) {
            if (grown.Contains(a + (b - a) * (static_cast<float>(i) / steps))) {
                ++n;
                break;
            }
        }
    }
    return n;
}

// Whether the straight segment cuts through a wheel other than `except` (it would bend there).
bool CutsWheel(const SolverLevel& level, Vector2 a, Vector2 b, int except, int alsoExcept) {
    for (int i = 0; i < static_cast<int>(level.wheels.size()); ++i) {
        if (i == except || i == alsoExcept) continue;
        if (SegmentDistance(level.wheels[i].centre, a, b) < level.wheels[i].radius) return true;
    }
    return false;
}

// One wrap as planned: where the rope meets the wheel and the angle it turns through.
struct Wrapped {
    float enter = 0, sweep = 0;
};

// Plans the wrap of `wheel` on side s between the rope's anchor and the point it heads to next.
// False when it cannot be (either point inside the wheel, or nearly a full turn).
bool PlanWrap(const SolverWheel& wheel, int s, Vector2 anchor, Vector2 next, Wrapped& out) {
    Vector2 in = anchor - wheel.centre, on = next - wheel.centre;
    float dIn = in.magnitude(), dOn = on.magnitude();
    if (dIn <= wheel.radius * 1.05f || dOn <= wheel.radius * 1.05f) return false;
    out.enter = AngleOf(in) + s * std::acos(wheel.radius / dIn);
    float leave = AngleOf(on) - s * std::acos(wheel.radius / dOn);
    // The arc from enter to leave going round in the direction s, in [0, tau).
    out.sweep = std::fmod((leave - out.enter) * s + 2 * kTau, kTau);
    return out.sweep <= kTau * 0.8f;
}

// Lays the rope along the wraps and on to the target: drag points, length and penalty. Each wrap
// heads for the next wheel's meeting point as the first pass found it (its centre at first).
// `sparse`: one drag point per wheel, at the middle of its arc (fewer actions, a looser sweep).
bool Lay(const SolverLevel& level, Vector2 from, Vector2 to, const std::vector<int>& wheels,
         const std::vector<int>& sides, bool sparse, SolverRoute& out) {
    size_t n = wheels.size();
    std::vector<Vector2> heading(n + 1, to);
    for (size_t i = 0; i + 1 < n; ++i) heading[i] = level.wheels[wheels[i + 1]].centre;
    std::vector<Wrapped> plan(n);
    for (int pass = 0; pass < 2; ++pass) {
        Vector2 anchor = from;
        for (size_t i = 0; i < n; ++i) {
            const SolverWheel& w = level.wheels[wheels[i]];
            if (!PlanWrap(w, sides[i], anchor, heading[i], plan[i])) return false;
            anchor = OnCircle(w, plan[i].enter + sides[i] * plan[i].sweep, w.radius);
            if (i > 0) heading[i - 1] = OnCircle(w, plan[i].enter, w.radius);
        }
    }
    out = SolverRoute{wheels, sides, {}, 0, 0};
    float penalty = 0;
    Vector2 anchor = from;
    int last = -1;
    auto stretch = [&](Vector2 to, int except) {
        out.length += (to - anchor).magnitude();
        penalty += kDangerCost * DangersNear(level, anchor, to);
        if (CutsWheel(level, anchor, to, except, last)) penalty += kDangerCost;
    };
    for (size_t i = 0; i < n; ++i) {
        const SolverWheel& w = level.wheels[wheels[i]];
        int s = sides[i];
        stretch(OnCircle(w, plan[i].enter, w.radius), wheels[i]);
        out.length += plan[i].sweep * w.radius;
        // Points at the middle of equal stretches of the arc, at most a quarter turn apart (or one).
        int k = sparse ? 1 : std::max(1, static_cast<int>(std::ceil(plan[i].sweep / (kTau / 4))));
        for (int j = 0; j < k; ++j) {
            Vector2 p = OnCircle(w, plan[i].enter + s * plan[i].sweep * (j + 0.5f) / k,
                                 w.radius + SolverRoutes::kOrbit);
            out.points.push_back({std::clamp(p.x, -kMaxX, kMaxX), p.y});
        }
        anchor = OnCircle(w, plan[i].enter + s * plan[i].sweep, w.radius);
        last = wheels[i];
    }
    stretch(to, -1);
    out.cost = out.length + penalty;
    return true;
}

// Every ordered choice of up to `depth` distinct wheels with a side for each.
void Enumerate(const SolverLevel& level, Vector2 from, Vector2 to, int depth, const std::vector<bool>& usable,
               std::vector<int>& wheels, std::vector<int>& sides, std::vector<SolverRoute>& out) {
    SolverRoute dense, sparse;
    if (Lay(level, from, to, wheels, sides, false, dense)) {
        if (Lay(level, from, to, wheels, sides, true, sparse) && sparse.points.size() < dense.points.size())
            out.push_back(std::move(sparse));
        out.push_back(std::move(dense));
    }
    if (static_cast<int>(wheels.size()) >= depth) return;
    for (int w = 0; w < static_cast<int>(level.wheels.size()); ++w) {
        if (!usable[w] || std::find(wheels.begin(), wheels.end(), w) != wheels.end()) continue;
        for (int s : {1, -1}) {
            wheels.push_back(w);
            sides.push_back(s);
            Enumerate(level, from, to, depth, usable, wheels, sides, out);
            wheels.pop_back();
            sides.pop_back();
        }
    }
}

}  // namespace

std::vector<SolverRoute> SolverRoutes::Find(const SolverLevel& level, Vector2 from, Vector2 to, int count,
                                            int depth) {
    // Many wheels make the choices explode; three wraps are rare there.
    if (level.wheels.size() > 7) depth = std::min(depth, 2);
    // A round's rope stays in its own view: the wheels of the rounds above and below are out of
    // reach (a round's view spans about 2.5 above and below its stop and its target).
    std::vector<bool> usable(level.wheels.size(), true);
    if (level.rounds.size() > 1)
        for (size_t w = 0; w < usable.size(); ++w) {
            float y = level.wheels[w].centre.y;
            usable[w] = y > std::min(from.y, to.y) - kRoundReach && y < std::max(from.y, to.y) + kRoundReach;
        }
    std::vector<SolverRoute> all;
    std::vector<int> wheels, sides;
    Enumerate(level, from, to, depth, usable, wheels, sides, all);
    const float limit = level.maxLength > 0 ? level.maxLength * 1.02f : 1e9f;
    std::erase_if(all, [&](const SolverRoute& r) { return r.length > limit; });
    // The straight drag first, then the cheapest; ties by the wraps themselves, so the order
    // never depends on how the sort treats equals.
    std::sort(all.begin(), all.end(), [](const SolverRoute& a, const SolverRoute& b) {
        if (a.wheels.empty() != b.wheels.empty()) return a.wheels.empty();
        if (a.cost != b.cost) return a.cost < b.cost;
        if (a.wheels != b.wheels) return a.wheels < b.wheels;
        if (a.sides != b.sides) return a.sides < b.sides;
        return a.points.size() < b.points.size();
    });
    if (static_cast<int>(all.size()) > count) all.resize(count);
    return all;
}

}  // namespace zr
