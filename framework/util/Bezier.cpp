// framework/util/Bezier.cpp - Bezier points and their sampling
#include "framework/util/Bezier.h"

#include <cmath>
#include <limits>

namespace Modules {

namespace {

using Point = engine::Vector3;

// n samples of curve at t = (1/n)(i + 1).
template <class Curve>
std::vector<Point> Sample(int count, const Curve& curve) {
    std::vector<Point> points;
    if (count <= 0) return points;
    points.reserve(static_cast<size_t>(count));
    const float step = 1.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) points.push_back(curve(step * static_cast<float>(i + 1)));
    return points;
}

}  // namespace

// ---- Points --------------------------------------------------------------------------------------

// start + t (end - start).
Point Bezier::GetLinearPoint(Point start, Point end, float t) { return start + (end - start) * t; }

// (1-t)^2 start + 2(1-t)t pivot + t^2 end.
Point Bezier::GetQuadraticPoint(Point start, Point end, Point pivot, float t) {
    const float u = 1.0f - t;
    return start * (u * u) + pivot * (2.0f * u * t) + end * (t * t);
}

// The Bernstein weights of degree three over start, the pivots and end.
Point Bezier::GetCubicPoint(Point start, Point end, Point pivot1, Point pivot2, float t) {
    const float u = 1.0f - t;
    return start * (u * u * u) + pivot1 * (3.0f * u * u * t) + pivot2 * (3.0f * u * t * t) + end * (t * t * t);
}

// ---- Curves --------------------------------------------------------------------------------------

// pointsCount points of the straight line after the start.
std::vector<Point> Bezier::GetLinearCurve(Point start, Point end, int pointsCount) {
    return Sample(pointsCount, [&](float t) { return GetLinearPoint(start, end, t); });
}

// pointsCount points of the quadratic curve after the start.
std::vector<Point> Bezier::GetQuadraticCurve(Point start, Point end, Point pivot, int pointsCount) {
    return Sample(pointsCount, [&](float t) { return GetQuadraticPoint(start, end, pivot, t); });
}

// The pivot is the midpoint moved by h * curviness across the chord, in the x-y plane. When the
// chord has no x-y extent (start and end differ in z only) there is no sideways direction and
// the pivot stays at the midpoint (z = 0), instead of dividing by zero.
std::vector<Point> Bezier::GetQuadraticCurve(Point start, Point end, float curviness, int pointsCount) {
    if (std::fabs(curviness) < std::numeric_limits<float>::denorm_min()) return GetLinearCurve(start, end, pointsCount);
    const float h = Point::Distance(start, end) * 0.5f;
    const Point middle = start + (end - start) / 2.0f;
    const float dx = middle.x - end.x;
    const float dy = middle.y - end.y;
    const float length = std::sqrt(dy * dy + dx * dx);
    Point pivot(middle.x, middle.y, 0.0f);
    if (length > 0.0f) pivot = Point(middle.x - h * curviness * dy / length, middle.y + h * curviness * dx / length, 0.0f);
    return GetQuadraticCurve(start, end, pivot, pointsCount);
}

// The cubic curve, or the quadratic one when the pivots coincide.
std::vector<Point> Bezier::GetCubicCurve(Point start, Point end, Point pivot1, Point pivot2, int points) {
    if (pivot1 == pivot2) return GetQuadraticCurve(start, end, pivot1, points);
    return Sample(points, [&](float t) { return GetCubicPoint(start, end, pivot1, pivot2, t); });
}

}  // namespace Modules
