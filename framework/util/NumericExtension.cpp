// framework/util/NumericExtension.cpp - decimal truncation
#include "framework/util/NumericExtension.h"

#include <cmath>

// The integer part of value scaled by 10^tail, scaled back.
float NumericExtension::Cut(float value, int tail) {
    const float scale = static_cast<float>(std::pow(10.0, tail));
    return std::trunc(scale * value) / scale;
}
