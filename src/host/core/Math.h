/*
 * Float vectors, a unit quaternion and a colour, handled by value. Rotations are built by
 * AngleAxis, joined by operator*, applied to a vector by Rotate and read back in degrees by
 * ToEuler. Rotate, Inverse and ToEuler assume unit length and do not normalise, so a Quat filled
 * in by hand must already have it.
 */
#pragma once
// Value types of the scene: vectors, rotations and colours, with the few operations the
// game and the engine need.

#include <cmath>

namespace kw {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 Cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(Dot(*this)); }
    Vec3 Normalized() const {
        float l = Length();
        // A vector no longer than 1e-12 gives zero instead of a division by almost nothing.
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// A rotation as a unit quaternion.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    // Compares components: q and -q turn a vector the same way yet are unequal.
    constexpr bool operator==(const Quat&) const = default;

    // The right-hand rotation acts first: (a * b).Rotate(v) equals a.Rotate(b.Rotate(v)), up to
    // rounding.
    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 Rotate(Vec3 v) const {
        Vec3 u{x, y, z};
        // Gives q * v * q.Inverse() without two full products. A quarter turn about z has z = w =
        // 0.707, so for v = (1, 0, 0) t is (0, 1.414, 0) and the sum is (1, 0, 0) + (0, 1, 0) +
        // (-1, 0, 0) = (0, 1, 0).
        Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }

    // Rotation by Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat AngleAxis(float deg, Vec3 axis);
    // Euler angles in degrees (x, y, z) of this rotation.
    Vec3 ToEuler() const;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline Quat Quat::AngleAxis(float deg, Vec3 axis) {
    // Dividing by 360 rather than 180 gives half the angle in radians: 90 degrees becomes 0.785.
    // The axis may have any length but zero.
    float half = deg * 3.14159265358979f / 360.0f;
    Vec3 a = axis.Normalized() * std::sin(half);
    return {a.x, a.y, a.z, std::cos(half)};
}

inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

inline Vec3 Quat::ToEuler() const {
    const float toDeg = 180.0f / 3.14159265358979f;
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin returns NaN, so the angle is pinned to 90
    // degrees there. x stays within 90 either way, so Euler(120, 0, 0) reads back as about (60,
    // 180, 180), the same rotation.
    float ex = std::fabs(sinX) >= 1.0f ? std::copysign(90.0f, sinX) : std::asin(sinX) * toDeg;
    float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * toDeg;
    float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * toDeg;
    return {ex, ey, ez};
}

}  // namespace kw
