// framework/device/VibrationType.h - the kinds of haptic effect a caller can ask for
//
// The gaps between the groups are part of the values. None has no preset and plays nothing.
#pragma once

#include <cstdint>

enum class VibrationType : int32_t {
    None = 0,
    Standard = 1,
    Alert = 2,
    Peek = 10,
    Pop = 11,
    Cancel = 12,
    TryAgain = 13,
    Failed = 14,
    NotificationSuccess = 100,
    NotificationWarning = 101,
    NotificationError = 102,
    ImpactLight = 103,
    ImpactMedium = 104,
    ImpactHeavy = 105,
    Selection = 106,
};
