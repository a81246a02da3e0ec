// framework/util/CubicFunction.cpp - the trigonometric and Cardano forms of the cubic's roots
#include "framework/util/CubicFunction.h"

#include <algorithm>
#include <cmath>

// The roots rounded to float.
std::vector<float> CubicFunction::Solutions(float a, float b, float c, float d) {
    const std::vector<double> roots = Roots(a, b, c, d);
    return std::vector<float>(roots.begin(), roots.end());
}

// Three roots when R^2 < Q^3, else the Cardano root (and the repeated one when exact).
std::vector<double> CubicFunction::Roots(double a, double b, double c, double d) {
    constexpr double kThirdTurn = 2.0943952f;          // 2 pi / 3, as the single-precision form has it
    constexpr double kOneThird = 0.33333334f;          // the cube root's exponent, likewise
    const double a1 = b / a;
    const double a2 = c / a;
    const double a3 = d / a;
    const double q = (a1 * a1 - 3.0 * a2) / 9.0;
    const double r = (2.0 * a1 * a1 * a1 - 9.0 * a1 * a2 + 27.0 * a3) / 54.0;
    const double qCubed = q * q * q;
    const double shift = a1 / 3.0;
    std::vector<double> roots;

    if (r * r < qCubed) {
        const double theta = std::acos(std::clamp(r / std::sqrt(qCubed), -1.0, 1.0));
        const double scale = -2.0 * std::sqrt(q);
        roots.push_back(scale * std::cos(theta / 3.0) - shift);
        roots.push_back(scale * std::cos(theta / 3.0 + kThirdTurn) - shift);
        roots.push_back(scale * std::cos(theta / 3.0 - kThirdTurn) - shift);
        return roots;
    }

    const double sign = r >= 0.0 ? 1.0 : -1.0;
    const double bigA = -sign * std::pow(std::fabs(r) + std::sqrt(r * r - qCubed), kOneThird);
    const double bigB = bigA == 0.0 ? 0.0 : q / bigA;
    roots.push_back((bigA + bigB) - shift);
    if (bigA > 0.0 && bigA == bigB) roots.push_back(-bigA - shift);
    return roots;
}
