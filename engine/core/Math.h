/*
 * Small value types for positions, colours and affine transforms, with the arithmetic the scene
 * code builds on. Vectors start at zero, colours at opaque white and matrices at identity, so a
 * default value is usable as it stands. Operators return new values and leave their operands
 * alone, except for += and -=.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    // The default z lets flat positions be written with two numbers.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    // The comparison is exact, so two results that differ by a rounding error are unequal.
    constexpr bool operator==(const Vector3&) const = default;
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Uniform(float s) { return {s, s, s}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Multiplies axis by axis; Transform uses it to gather scale down the parent chain.
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Colour with components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    // Clear is transparent black, so a blend from it to White passes through half-transparent grey
    // (0.5 in all four components).
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // An 8-bit colour, 0..255 per component.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Values are not clamped: 255 gives 1, 51 gives 0.2, and 510 gives 2.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr bool operator==(const Color&) const = default;
};

// t is not clamped, so values outside 0..1 run past the ends: Lerp(10, 20, 1.5) is 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

constexpr float DEG2RAD = 3.14159265358979323846f / 180.0f;

// Affine 3-D transform as a row-major 3x4 matrix (the last row is 0 0 0 1).
struct Matrix {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    // Translation * rotation (Euler degrees, applied z, then x, then y) * scale.
    static Matrix TRS(Vector3 t, Vector3 eulerDegrees, Vector3 s);
    // a * b applies b first, which is why a parent's matrix goes on the left of its child's.
    Matrix operator*(const Matrix& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    // Leaves the translation out, for directions and offsets; scale still applies, so the length
    // may change.
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix Inverse() const;
    Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

}  // namespace eng
