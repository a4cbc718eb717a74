#pragma once
#include <cmath>
#include <limits>

namespace hs {

/// Two floats: a world point, a screen point in pixels, a scale or a direction.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

/// Three floats: positions (z is depth), rotation angles in degrees, scales.
struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

/// A colour as four floats in 0..1 (values outside are kept; drawing clamps them).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  /// From 8-bit channels, divided by 255 so that a colour written in scene data and the
  /// same colour read back from an image compare equal.
  static constexpr Color fromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

/// A 2D affine placement: world = M * local, plus a depth offset.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1;  // [a b; c d] is the linear part
  float tx = 0, ty = 0;
  float z = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Affine2 operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.tx = a * o.tx + b * o.ty + tx;
    r.ty = c * o.tx + d * o.ty + ty;
    r.z = z + o.z;
    return r;
  }
  /// Inverse; a degenerate matrix (a zero scale) inverts to the identity linear part.
  Affine2 inverse() const {
    Affine2 r;
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-20f) {
      r.tx = -tx; r.ty = -ty; r.z = -z;
      return r;
    }
    float inv = 1.0f / det;
    r.a = d * inv; r.b = -b * inv; r.c = -c * inv; r.d = a * inv;
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    r.z = -z;
    return r;
  }
  /// Translation, rotation about the depth axis (degrees), then scale.
  static Affine2 trs(Vec3 t, float rotZDegrees, Vec3 s) {
    float rad = rotZDegrees * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine2 m;
    m.a = cs * s.x; m.b = -sn * s.y;
    m.c = sn * s.x; m.d = cs * s.y;
    m.tx = t.x; m.ty = t.y; m.z = t.z;
    return m;
  }
};

/// A float as a whole pixel (truncated toward zero, as every read of an image does), saturated
/// to the int range and 0 for NaN: casting an out-of-range float to int is undefined, and
/// coordinates from replays, touches and scene data are not bounded.
inline int toPixel(float v) {
  if (!(v == v)) return 0;
  constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
  if (v >= kLimit) return std::numeric_limits<int>::max();
  if (v <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

/// `d` as a float when it is finite and within float range; false otherwise (the narrowing
/// cast of an out-of-range double is undefined).
inline bool toFiniteFloat(double d, float* out) {
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  *out = static_cast<float>(d);
  return true;
}

}  // namespace hs
