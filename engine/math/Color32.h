// Color32: a colour of four bytes r, g, b, a (0..255), the pixel form of textures.
// Conversion from Color clamps each channel to 0..1 and rounds channel * 255 to the nearest
// byte; conversion to Color divides each byte by 255.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Scalar.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;  // red
    std::uint8_t g = 0;  // green
    std::uint8_t b = 0;  // blue
    std::uint8_t a = 0;  // alpha (255 is opaque)

    // ---- Construction ----------------------------------------------------------------------

    // Transparent black.
    constexpr Color32() = default;
    // The colour (r, g, b, a).
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    // The nearest byte colour of c (channels clamped to 0..1).
    explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    // ---- Conversion ------------------------------------------------------------------------

    // The float colour: each byte divided by 255.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // The float colour: each byte divided by 255.
    constexpr operator Color() const { return ToColor(); }  // NOLINT: implicit on purpose
    // A float channel clamped to 0..1 and rounded to the nearest of 0..255.
    static std::uint8_t ToByte(float channel) {
        return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0f));
    }

    // ---- Static operations -----------------------------------------------------------------

    // Per-channel interpolation, t clamped to [0, 1], truncated toward zero like integer pixels.
    static constexpr Color32 Lerp(Color32 x, Color32 y, float t) {
        t = Clamp01(t);
        return {static_cast<std::uint8_t>(x.r + (y.r - x.r) * t), static_cast<std::uint8_t>(x.g + (y.g - x.g) * t),
                static_cast<std::uint8_t>(x.b + (y.b - x.b) * t), static_cast<std::uint8_t>(x.a + (y.a - x.a) * t)};
    }
};

// ---- Operators -------------------------------------------------------------------------------

// Exact equality of the four bytes.
constexpr bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
// Some byte differs.
constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

} // namespace engine
