// framework/util/ColorExtension.h - operations on four-float colours (channels 0 to 1)
//
// Brightness, hue (degrees, 0 up to 360) and saturation as the HSL model defines them, with
// near-equality of channels as the engine's Approximately. ToHex clamps each channel to [0, 1]
// and truncates channel * 255 to a byte. RandomColor draws r, g, b in that order from the
// runtime's random source. Pure otherwise; any thread.
#pragma once

#include <string>

#include "engine/math/Color.h"

class ColorExtension final {
public:
    using Color = engine::Color;

    static Color RandomColor();                                 // random r, g, b; a = 1
    static float GetBrightness(Color c);                        // (max + min) / 2
    static float GetHue(Color c);                               // 0 for greys
    static float GetSaturation(Color c);                        // 0 for greys
    static Color Shift(Color c, float shift);                   // r, g, b + shift, clamped; a kept
    static std::string ToHex(Color c);                          // "#RRGGBBAA"
    static Color Set(Color c, float r, float g, float b, float a) { (void)c; return {r, g, b, a}; }
    static Color SetR(Color c, float r) { return {r, c.g, c.b, c.a}; }
    static Color SetG(Color c, float g) { return {c.r, g, c.b, c.a}; }
    static Color SetB(Color c, float b) { return {c.r, c.g, b, c.a}; }
    static Color SetA(Color c, float a) { return {c.r, c.g, c.b, a}; }

private:
    ColorExtension() = delete;
};
