// framework/util/QuadraticFunction.cpp - Ferrari's method and the quadratic in x^2
#include "framework/util/QuadraticFunction.h"

#include <cmath>

#include "framework/util/CubicFunction.h"

namespace {

// The square root of value, where a value below zero by no more than the rounding of float
// coefficients, relative to the size of the terms it was made of, counts as zero (a repeated
// root); a truly negative value still gives NaN.
double RootOf(double value, double scale) {
    constexpr double kRounding = 1e-5;
    if (value < 0.0 && value >= -kRounding * scale) return 0.0;
    return std::sqrt(value);
}

// The roots when the quartic shifted by b/4 has no linear term: z^4 + p z^2 + r = 0, x = z - b/4.
std::vector<float> SolveWithoutLinearTerm(double b, double c, double d, double e) {
    const double b2 = b * b;
    const double p = c - 3.0 * b2 / 8.0;
    const double r = e - b * d / 4.0 + b2 * c / 16.0 - 3.0 * b2 * b2 / 256.0;
    const double pScale = std::fabs(c) + 3.0 * b2 / 8.0;
    const double rScale = std::fabs(e) + std::fabs(b * d / 4.0) + std::fabs(b2 * c / 16.0) + 3.0 * b2 * b2 / 256.0;
    const double u = RootOf(p * p - 4.0 * r, pScale * pScale + 4.0 * rScale);
    const double plus = RootOf((u - p) / 2.0, u + pScale);
    const double minus = RootOf((-p - u) / 2.0, u + pScale);
    const double shift = -b / 4.0;
    return {float(plus + shift), float(-plus + shift), float(minus + shift), float(-minus + shift)};
}

}  // namespace

// Ferrari through the resolvent cubic, or the quadratic in x^2 when q = 0.
std::vector<float> QuadraticFunction::Solutions(float /*a*/, float bf, float cf, float df, float ef) {
    const double b = bf, c = cf, d = df, e = ef;
    const double q = b * b * b / 8.0 - b * c / 2.0 + d;
    if (q == 0.0) return SolveWithoutLinearTerm(b, c, d, e);

    const double y = CubicFunction::Roots(1.0, -c, b * d - 4.0 * e, -(d * d + (b * b - 4.0 * c) * e)).front();
    const double g = b * b / 4.0 - c;
    const double s = RootOf(g + y, std::fabs(b * b / 4.0) + std::fabs(c) + std::fabs(y));
    if (s == 0.0) return SolveWithoutLinearTerm(b, c, d, e);
    const double k = b * b / 2.0 - c;
    const double slope = 2.0 * q / s;
    const double scale = std::fabs(b * b / 2.0) + std::fabs(c) + std::fabs(y) + std::fabs(slope);
    const double dRoot = RootOf(k - y - slope, scale);
    const double eRoot = RootOf(k - y + slope, scale);
    const double half = -b / 2.0;
    return {float((half + s + dRoot) / 2.0), float((half + s - dRoot) / 2.0), float((half - s + eRoot) / 2.0),
            float((half - s - eRoot) / 2.0)};
}
