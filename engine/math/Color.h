// Color: a colour of four floats r, g, b, a, nominally 0..1 (values outside are kept; blending
// and HDR arithmetic may leave the range). No gamma handling: values are used as stored.
// Equality (==) is near-equality: the squared distance of the four channels below 1e-10.
#pragma once

#include "engine/math/Scalar.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Color {
    float r = 0.0f;  // red
    float g = 0.0f;  // green
    float b = 0.0f;  // blue
    float a = 0.0f;  // alpha (1 is opaque)

    // ---- Construction ----------------------------------------------------------------------

    // Transparent black.
    constexpr Color() = default;
    // The colour (r, g, b, a).
    constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    // The opaque colour (r, g, b, 1).
    constexpr Color(float r, float g, float b) : r(r), g(g), b(b), a(1.0f) {}
    // The channels of a vector: (x, y, z, w).
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    // The channels as a vector (r, g, b, a).
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

    // ---- Named colours ---------------------------------------------------------------------

    static constexpr Color white()   { return {1.0f, 1.0f, 1.0f, 1.0f}; }          // opaque white
    static constexpr Color black()   { return {0.0f, 0.0f, 0.0f, 1.0f}; }          // opaque black
    static constexpr Color clear()   { return {0.0f, 0.0f, 0.0f, 0.0f}; }          // transparent black
    static constexpr Color red()     { return {1.0f, 0.0f, 0.0f, 1.0f}; }          // opaque red
    static constexpr Color green()   { return {0.0f, 1.0f, 0.0f, 1.0f}; }          // opaque green
    static constexpr Color blue()    { return {0.0f, 0.0f, 1.0f, 1.0f}; }          // opaque blue
    static constexpr Color yellow()  { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }  // warm yellow
    static constexpr Color cyan()    { return {0.0f, 1.0f, 1.0f, 1.0f}; }          // opaque cyan
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }          // opaque magenta
    static constexpr Color gray()    { return {0.5f, 0.5f, 0.5f, 1.0f}; }          // mid grey
    static constexpr Color grey()    { return gray(); }                            // mid grey

    // ---- Reading ---------------------------------------------------------------------------

    // The largest of r, g and b.
    constexpr float MaxColorComponent() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
    // Perceived brightness (Rec. 601 weights of r, g, b).
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Channel 0..3 by index.
    constexpr float operator[](int index) const {
        return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
    }

    // ---- Static operations -----------------------------------------------------------------

    // a + (b - a) * t per channel, t clamped to [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
    // a + (b - a) * t per channel for any t.
    static constexpr Color LerpUnclamped(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

// ---- Operators -------------------------------------------------------------------------------

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }  // sum
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }  // difference
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }  // modulate
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }          // scale
constexpr Color operator*(float s, Color c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }          // scale
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }          // divide

// Near-equality of the four channels (squared distance below 1e-10).
constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }
// Not near-equal.
constexpr bool operator!=(Color x, Color y) { return !(x == y); }

} // namespace engine
