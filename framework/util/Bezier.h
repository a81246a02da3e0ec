// framework/util/Bezier.h - points and sampled curves of linear, quadratic and cubic Bezier curves
//
// Note the argument order: the end point comes before the pivots. A curve of n points holds
// the points at t = (1/n)(i + 1) for i = 0 .. n-1: the start point is left out and the last
// point is the end point; n = 0 (or less) gives an empty curve. The curviness form bends a
// quadratic curve sideways in the x-y plane by half the chord times the curviness; its pivot
// has z = 0. Pure; any thread.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace Modules {

class Bezier final {
public:
    using Point = engine::Vector3;

    static Point GetLinearPoint(Point start, Point end, float t);
    static Point GetQuadraticPoint(Point start, Point end, Point pivot, float t);
    static Point GetCubicPoint(Point start, Point end, Point pivot1, Point pivot2, float t);

    static std::vector<Point> GetLinearCurve(Point start, Point end, int pointsCount);
    static std::vector<Point> GetQuadraticCurve(Point start, Point end, Point pivot, int pointsCount);
    // Through a pivot pushed sideways from the midpoint; zero curviness is the straight line.
    static std::vector<Point> GetQuadraticCurve(Point start, Point end, float curviness, int pointsCount);
    // The quadratic curve through pivot1 when the two pivots are equal.
    static std::vector<Point> GetCubicCurve(Point start, Point end, Point pivot1, Point pivot2, int points);

private:
    Bezier() = delete;
};

}  // namespace Modules
