/*
 * A 2D point that doubles as a vector, with componentwise addition, subtraction and scaling.
 */
#pragma once

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }

}  // namespace assetgen
