// framework/device/AndroidVibrationPreset.h - what one kind of vibration plays
//
// Duration, strength and the low-amplitude flag go to the native side; a disabled preset
// plays nothing. Settings assets write it as
// {"type":"Pop","milliseconds":15,"amplitude":10,"lowAmplitude":true,"disabled":false}.
#pragma once

#include <cstdint>

#include "framework/device/VibrationType.h"

struct AndroidVibrationPreset {
    VibrationType type = VibrationType::None;   // the kind this preset serves
    int64_t milliseconds = 0;                   // duration
    int32_t amplitude = 0;                      // strength passed to the device
    bool lowAmplitude = false;                  // passed on with the amplitude
    bool disabled = false;                      // plays nothing when set

    AndroidVibrationPreset() = default;
    AndroidVibrationPreset(VibrationType type, int64_t milliseconds, int32_t amplitude, bool lowAmplitude, bool disabled)
        : type(type), milliseconds(milliseconds), amplitude(amplitude), lowAmplitude(lowAmplitude), disabled(disabled) {}
};
