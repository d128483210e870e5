#pragma once
// A 2D affine map (2x3 matrix) between planes: world to pixels, texels to pixels. Drawing code
// composes these instead of full 4x4 matrices because everything on screen is flat.

#include <cmath>

#include "engine/base/Math.h"

namespace zr {

struct Affine2D {
    // x' = a x + c y + e;  y' = b x + d y + f
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine2D Identity() { return {}; }
    static Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by degrees in a y-up plane.
    static Affine2D Rotate(float degrees) {
        float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The x/y part of a 4x4 transform (z is dropped).
    static Affine2D FromMatrix(const Matrix4x4& m) {
        return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    // This map applied after o: (this * o)(p) = this(o(p)).
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    // Inverse; identity when the map is singular.
    Affine2D Inverse() const {
        float det = determinant();
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
    }
    // Length scale of the map (geometric mean of the axis scales), for line widths.
    float scale() const { return std::sqrt(std::fabs(determinant())); }
    bool isFinite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(e) && std::isfinite(f);
    }
};

}  // namespace zr
