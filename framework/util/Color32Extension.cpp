// framework/util/Color32Extension.cpp - packing, shifting and hex text of byte colours
#include "framework/util/Color32Extension.h"

#include <algorithm>
#include <cstdio>

#include "framework/util/ColorExtension.h"
#include "runtime/Random.h"

namespace {

// The colour as floats, each byte divided by 255.
engine::Color ToFloats(engine::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// channel + shift, at most 255.
uint8_t Raised(uint8_t channel, uint8_t shift) { return static_cast<uint8_t>(std::min(255, channel + shift)); }

}  // namespace

// r, g, b drawn in that order; opaque.
engine::Color32 Color32Extension::RandomColor() {
    const auto r = static_cast<uint8_t>(runtime::Random::Range(0, 256));
    const auto g = static_cast<uint8_t>(runtime::Random::Range(0, 256));
    const auto b = static_cast<uint8_t>(runtime::Random::Range(0, 256));
    return {r, g, b, 255};
}

// a<<24 | r<<16 | g<<8 | b.
uint32_t Color32Extension::ToUInt(Color32 c) {
    return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

// The channels back out of the packed form.
engine::Color32 Color32Extension::ToColor32(uint32_t color) {
    return {static_cast<uint8_t>(color >> 16), static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color),
            static_cast<uint8_t>(color >> 24)};
}

// The float readings of the colour as bytes / 255.
float Color32Extension::GetBrightness(Color32 c) { return ColorExtension::GetBrightness(ToFloats(c)); }
float Color32Extension::GetHue(Color32 c) { return ColorExtension::GetHue(ToFloats(c)); }
float Color32Extension::GetSaturation(Color32 c) { return ColorExtension::GetSaturation(ToFloats(c)); }

// Each colour channel raised, alpha kept.
engine::Color32 Color32Extension::Shift(Color32 c, uint8_t shift) {
    return {Raised(c.r, shift), Raised(c.g, shift), Raised(c.b, shift), c.a};
}

// "#RRGGBBAA" in upper case.
std::string Color32Extension::ToHex(Color32 c) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}
