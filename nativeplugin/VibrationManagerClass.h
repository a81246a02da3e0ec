// nativeplugin/VibrationManagerClass.h - the desktop vibration class
//
// Answers "com.zucore.ZuVibrationManager.ZuVibrationManager":
//   "ZuVibrationManagerPlayVibration" (long milliseconds, int amplitude, bool lowAmplitude)
// A connected game controller rumbles for the duration (ControllerRumble.h) at amplitude / 255
// of full strength (a negative amplitude is the device default, half strength): a
// low-amplitude effect only on the light motor, any other on both. Without a controller the
// game view shakes instead (engine::Haptics, taken by the scene's shake component). A duration
// or amplitude of 0 (or a duration below 0) plays nothing.
// The call runs on the caller's thread (the main thread, which pumps SDL's events).
#pragma once

#include <cstdint>

#include "nativeplugin/ControllerRumble.h"
#include "nativeplugin/PluginClass.h"

namespace nativeplugin {

class VibrationManagerClass : public PluginClass {
public:
    static constexpr const char* kClassName = "com.zucore.ZuVibrationManager.ZuVibrationManager";

    explicit VibrationManagerClass(const PluginContext& context);

    // Strength 0 to 1 of an amplitude (1 to 255; negative: the default; 0: none).
    static float StrengthOf(int32_t amplitude);

private:
    void Play(int64_t milliseconds, int32_t amplitude, bool lowAmplitude);

    ControllerRumble rumble;   // under the class lock
};

}  // namespace nativeplugin
