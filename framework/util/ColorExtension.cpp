// framework/util/ColorExtension.cpp - HSL readings, shifting and hex text of float colours
#include "framework/util/ColorExtension.h"

#include <algorithm>

#include "engine/math/Scalar.h"
#include "framework/util/Color32Extension.h"
#include "runtime/Random.h"

using engine::Approximately;

namespace {

// A channel as a byte: clamped to [0, 1], times 255, truncated.
uint8_t TruncatedByte(float channel) { return static_cast<uint8_t>(engine::Clamp01(channel) * 255.0f); }

float MaxChannel(engine::Color c) { return std::max({c.r, c.g, c.b}); }
float MinChannel(engine::Color c) { return std::min({c.r, c.g, c.b}); }

}  // namespace

// r, g, b drawn in that order from [0, 1]; opaque.
engine::Color ColorExtension::RandomColor() {
    const float r = runtime::Random::Range(0.0f, 1.0f);
    const float g = runtime::Random::Range(0.0f, 1.0f);
    const float b = runtime::Random::Range(0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

// The middle of the largest and smallest channel.
float ColorExtension::GetBrightness(Color c) { return (MaxChannel(c) + MinChannel(c)) / 2.0f; }

// The sector of the largest channel, 60 degrees each.
float ColorExtension::GetHue(Color c) {
    if (Approximately(c.r, c.g) && Approximately(c.g, c.b)) return 0.0f;
    const float max = MaxChannel(c);
    const float delta = max - MinChannel(c);
    float h = 0.0f;
    if (Approximately(c.r, max)) h = (c.g - c.b) / delta;
    else if (Approximately(c.g, max)) h = (c.b - c.r) / delta + 2.0f;
    else if (Approximately(c.b, max)) h = (c.r - c.g) / delta + 4.0f;
    float hue = 60.0f * h;
    if (hue < 0.0f) hue += 360.0f;
    return hue;
}

// HSL saturation: the spread over the sum, or over its complement above mid lightness.
float ColorExtension::GetSaturation(Color c) {
    const float max = MaxChannel(c);
    const float min = MinChannel(c);
    if (Approximately(max, min)) return 0.0f;
    if ((max + min) / 2.0f <= 0.5f) return (max - min) / (max + min);
    return (max - min) / (2.0f - max - min);
}

// Each colour channel moved by shift and clamped; alpha kept.
engine::Color ColorExtension::Shift(Color c, float shift) {
    return {engine::Clamp01(c.r + shift), engine::Clamp01(c.g + shift), engine::Clamp01(c.b + shift), c.a};
}

// Truncated bytes of the clamped channels, as hex.
std::string ColorExtension::ToHex(Color c) {
    return Color32Extension::ToHex({TruncatedByte(c.r), TruncatedByte(c.g), TruncatedByte(c.b), TruncatedByte(c.a)});
}
