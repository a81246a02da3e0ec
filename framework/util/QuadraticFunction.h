// framework/util/QuadraticFunction.h - the four roots of x^4 + b x^3 + c x^2 + d x + e = 0
//
// The first argument is not read: the equation is always monic. With q = b^3/8 - bc/2 + d not
// zero, Ferrari's method through the first root of the resolvent cubic; the four results are
// (-b/2 + S + D)/2, (-b/2 + S - D)/2, (-b/2 - S + E)/2, (-b/2 - S - E)/2 in that order. With
// q = 0 the quartic shifted by b/4 has no linear term and is a quadratic in x^2: the results
// are P, -P, M, -M, each minus b/4 (for b = 0 exactly the plain biquadratic roots). Complex
// roots show as NaN entries, so the list always has four.
//
// Like the cubic, the arithmetic runs in double precision on the float inputs. Square roots of
// values that are negative only within the rounding of the float coefficients (repeated roots)
// are taken as zero, and an S that vanishes is treated as q = 0 (S is zero only when q is), so
// such inputs give their real roots instead of NaN.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class QuadraticFunction : public engine::CopyableComponent<QuadraticFunction> {
public:
    static std::vector<float> Solutions(float a, float b, float c, float d, float e);   // four entries
};
