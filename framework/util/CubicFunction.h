// framework/util/CubicFunction.h - the real roots of a x^3 + b x^2 + c x + d = 0 (a != 0)
//
// Closed form. Three real roots come in the order of the trigonometric form (k = 0, +1, -1
// third turns, which is smallest, largest, middle: x^3 - 6x^2 + 11x - 6 gives 1, 3, 2);
// otherwise one root, or two when the repeated root is told exactly apart (A > 0 and A == B).
// The arithmetic runs in double precision on the float inputs and the results are rounded to
// float: the formulas, branches and order are the single-precision ones, but cancellation no
// longer costs whole units on nearly repeated roots. The cosine of the trigonometric form is
// clamped to [-1, 1] against rounding, so no real input with a != 0 gives NaN.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class CubicFunction : public engine::CopyableComponent<CubicFunction> {
public:
    static std::vector<float> Solutions(float a, float b, float c, float d);   // a new list of roots
    static std::vector<double> Roots(double a, double b, double c, double d);  // the same, unrounded
};
