// framework/util/NumericExtension.h - clamping, truncating decimals, parity
//
// Clamp compares with operator< only, so it serves any ordered type; with min above max a value
// below min gives min and any other gives max. Cut keeps `tail` decimals by truncation toward
// zero, in single precision. No state.
#pragma once

class NumericExtension final {
public:
    template <class T> static T Clamp(const T& value, const T& min, const T& max);
    static float Cut(float value, int tail);                  // 3.14159, 2 -> 3.14
    static bool IsEven(int value) { return (value & 1) == 0; }
    static bool IsOdd(int value) { return (value & 1) != 0; }  // by the lowest bit: -3 is odd

private:
    NumericExtension() = delete;
};

// ---- Template definitions ------------------------------------------------------------------------

template <class T>
T NumericExtension::Clamp(const T& value, const T& min, const T& max) {
    if (value < min) return min;
    if (!(max < value)) return value;
    return max;
}
