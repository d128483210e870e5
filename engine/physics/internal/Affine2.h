#pragma once
// A 2D affine map (2x2 linear part and a translation), the xy projection of a scene transform.
// The physics layer uses it to bake an object's scale, mirroring and nesting into Box2D shapes,
// which know only a body position and an angle.

#include <cmath>

#include "engine/base/Math.h"

namespace zr::physics {

struct Affine2 {
    // x' = a x + b y + tx;  y' = c x + d y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 FromMatrix(const Matrix4x4& m) {
        return {m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1], m.m[3][0], m.m[3][1]};
    }
    static Affine2 Rotation(float radians) {
        float co = std::cos(radians), si = std::sin(radians);
        return {co, -si, si, co, 0, 0};
    }
    static Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // Length of the image of the unit x and y axes (the scale a circle's radius follows).
    float MaxAxisScale() const { return std::max(std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)); }
    bool Near(const Affine2& o, float eps) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
               std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
    }
    bool Finite() const {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
               std::isfinite(tx) && std::isfinite(ty);
    }
};

}  // namespace zr::physics
