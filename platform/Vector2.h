#pragma once
// A 2D vector of two 32-bit floats: positions and sizes of scene objects.

#include <cmath>

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    // Exact comparison: 0.0 and -0.0 are equal, a NaN equals nothing.
    bool Equals(const Vector2& other) const { return x == other.x && y == other.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
};
