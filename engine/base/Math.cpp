/*
 * Implements quaternion rotations, affine 4x4 matrices and the hex text form of colours. Angles
 * are degrees outside and radians inside. Euler turns about z first, then x, then y, and
 * eulerAngles relies on that order to undo it. Matrices are stored as m[column][row] and act on
 * column vectors, so the translation sits in m[3] and the right-hand factor of a product acts
 * first.
 */
#include "engine/base/Math.h"

#include <cstdio>

namespace zr {

// A quaternion holds the sine and cosine of half the angle: 90 degrees about z gives (0, 0, 0.707,
// 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Pure z rotations are the common case in a 2D game; keep them exact.
    if (x == 0.0f && y == 0.0f) {
        float half = z * Mathf::Deg2Rad * 0.5f;
        return {0, 0, std::sin(half), std::cos(half)};
    }
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    if (q.x == 0.0f && q.y == 0.0f) {
        // q and -q are the same rotation; their angles come out 360 degrees apart here, so still
        // the same turn.
        return {0, 0, Mathf::Repeat360(2.0f * std::atan2(q.z, q.w) * Mathf::Rad2Deg)};
    }
    // Rotation matrix elements for the Y * X * Z order.
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);  // row 1, col 2 (0-based)
    float sx = -m12;
    float ex, ey, ez;
    // sx is sin(x). Up to about 89.74 degrees either way cos(x) stays above zero, and as a common
    // factor of both atan2 arguments it cancels out of ey and ez.
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(Mathf::Clamp(sx, -1.0f, 1.0f));
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all the remaining turn into y.
        ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        // At x = 90 only y - z can be recovered, and at -90 only y + z: (90, 50, 20) comes back as
        // (90, 30, 0).
        float m01 = 2.0f * (q.x * q.y - q.w * q.z);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        ey = std::atan2(m01 * (sx > 0 ? 1.0f : -1.0f), m00);
        ez = 0;
    }
    return {Mathf::Repeat360(ex * Mathf::Rad2Deg), Mathf::Repeat360(ey * Mathf::Rad2Deg),
            Mathf::Repeat360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length has no direction to keep, and dividing by it would blow up.
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, which keeps the result within 0 to 180.
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the min below.
    float d = std::fabs(Dot(a.normalized(), b.normalized()));
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

// Expects unit quaternions: unlike Angle, it does not normalize its inputs.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(th) almost 0, a poor divisor, so they are blended linearly
    // and brought back to unit length.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Gives the same result as q * v * conjugate(q) with two cross products, for a unit quaternion
// only. With 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0) and the result (0, 1, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

// Scale multiplies whole columns, so a point is scaled first, then rotated, then moved. r must be
// a unit quaternion. The fourth row is not written and keeps its default.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    out.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    out.m[0][1] = (2 * (xy + wz)) * s.x;
    out.m[0][2] = (2 * (xz - wy)) * s.x;
    out.m[1][0] = (2 * (xy - wz)) * s.y;
    out.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    out.m[1][2] = (2 * (yz + wx)) * s.y;
    out.m[2][0] = (2 * (xz + wy)) * s.z;
    out.m[2][1] = (2 * (yz - wx)) * s.z;
    out.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

float Matrix4x4::determinant3() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
           m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
           m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
}

Matrix4x4 Matrix4x4::inverseAffine() const {
    Matrix4x4 r;
    float det = determinant3();
    // A matrix that flattens space has no inverse; the caller gets a default Matrix4x4 and no
    // error. A uniform scale of 1e-6 still passes (determinant 1e-18), 1e-7 does not.
    if (std::fabs(det) < 1e-20f) return r;
    float inv = 1.0f / det;
    // 3x3 inverse via cofactors; a[row][col] = m[col][row].
    auto a = [this](int row, int col) { return m[col][row]; };
    float b[3][3];
    b[0][0] = (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) * inv;
    b[0][1] = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * inv;
    b[0][2] = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * inv;
    b[1][0] = (a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2)) * inv;
    b[1][1] = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * inv;
    b[1][2] = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * inv;
    b[2][0] = (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) * inv;
    b[2][1] = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * inv;
    b[2][2] = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * inv;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r.m[col][row] = b[row][col];
    Vector3 t = translation();
    // Undoing p * A + t means removing t first, so the new translation is -(inverse A) * t: scale
    // 2 with an x offset of 6 gives scale 0.5 and offset -3.
    for (int row = 0; row < 3; ++row) r.m[3][row] = -(b[row][0] * t.x + b[row][1] * t.y + b[row][2] * t.z);
    return r;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Takes 3, 6 or 8 digits with an optional #. Three digits are doubled, so "#f80" reads as ff8800;
// without an alpha pair alpha is 1. On failure out is left untouched.
bool Color::FromHex(const std::string& text, Color& out) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() == 3) s = {s[0], s[0], s[1], s[1], s[2], s[2]};
    if (s.size() != 6 && s.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// Malformed text raises no error: the result is then a default Color.
Color Color::Hex(const char* text) {
    Color c;
    FromHex(text, c);
    return c;
}

std::string Color::ToHex() const {
    auto byte = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    char buf[16];
    // An opaque colour gets six digits. Alpha 0.999 still gets eight, ending in FF, since it is
    // rounded only when written.
    if (a >= 1.0f)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

}  // namespace zr
