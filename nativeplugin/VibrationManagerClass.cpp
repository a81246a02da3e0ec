// nativeplugin/VibrationManagerClass.cpp - a controller's rumble, else a shake of the view

#include "nativeplugin/VibrationManagerClass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Haptics.h"
#include "nativeplugin/PluginClassRegistry.h"

namespace nativeplugin {

NATIVEPLUGIN_CLASS(VibrationManagerClass);

namespace {

using engine::JavaResult;
using engine::JavaType;

constexpr int32_t kLargestAmplitude = 255;
constexpr float kDefaultStrength = 0.5f;

}  // namespace

// Declares the one method.
VibrationManagerClass::VibrationManagerClass(const PluginContext& context) : PluginClass(kClassName, context) {
    AddMethod("ZuVibrationManagerPlayVibration", JavaResult::Void, {JavaType::Long, JavaType::Int, JavaType::Bool},
              [this](const engine::JavaArgs& a) {
                  Play(a[0].As<int64_t>(), a[1].As<int32_t>(), a[2].As<bool>());
                  return runtime::Value();
              });
}

// The phone's scale: 1 to 255, and -1 for the device's own default.
float VibrationManagerClass::StrengthOf(int32_t amplitude) {
    if (amplitude < 0) return kDefaultStrength;
    return static_cast<float>(std::min(amplitude, kLargestAmplitude)) / static_cast<float>(kLargestAmplitude);
}

// The controller first; the view when there is none.
void VibrationManagerClass::Play(int64_t milliseconds, int32_t amplitude, bool lowAmplitude) {
    const float strength = StrengthOf(amplitude);
    if (milliseconds <= 0 || strength <= 0.0f) return;
    const auto level = static_cast<uint16_t>(std::lround(strength * 65535.0f));
    const auto duration = static_cast<uint32_t>(std::min<int64_t>(milliseconds, std::numeric_limits<uint32_t>::max()));
    if (rumble.Rumble(lowAmplitude ? 0 : level, level, duration)) return;
    engine::Haptics::RequestShake(engine::HapticPulse{milliseconds, strength});
}

}  // namespace nativeplugin
