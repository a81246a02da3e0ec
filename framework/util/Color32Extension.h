// framework/util/Color32Extension.h - operations on four-byte colours
//
// The packed form puts alpha in the top byte: a<<24 | r<<16 | g<<8 | b. Brightness, hue and
// saturation are those of ColorExtension on the colour as floats (byte / 255). RandomColor
// draws r, g, b in that order, each 0..255, from the runtime's random source. Pure otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color32.h"

class Color32Extension final {
public:
    using Color32 = engine::Color32;

    static Color32 RandomColor();                                       // random r, g, b; a = 255
    static Color32 Set(Color32 c, uint8_t r, uint8_t g, uint8_t b, uint8_t a) { (void)c; return {r, g, b, a}; }
    static Color32 SetR(Color32 c, uint8_t r) { return {r, c.g, c.b, c.a}; }
    static Color32 SetG(Color32 c, uint8_t g) { return {c.r, g, c.b, c.a}; }
    static Color32 SetB(Color32 c, uint8_t b) { return {c.r, c.g, b, c.a}; }
    static Color32 SetA(Color32 c, uint8_t a) { return {c.r, c.g, c.b, a}; }
    static uint32_t ToUInt(Color32 c);                                  // alpha in the top byte
    static int32_t ToInt(Color32 c) { return static_cast<int32_t>(ToUInt(c)); }
    static Color32 ToColor32(uint32_t color);                           // the reverse of ToUInt
    static float GetBrightness(Color32 c);
    static float GetHue(Color32 c);
    static float GetSaturation(Color32 c);
    static Color32 Shift(Color32 c, uint8_t shift);                     // r, g, b + shift, up to 255
    static std::string ToHex(Color32 c);                                // "#RRGGBBAA", upper case

private:
    Color32Extension() = delete;
};
