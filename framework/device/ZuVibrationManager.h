// framework/device/ZuVibrationManager.h - plays short haptic effects by kind
//
//     ZuVibrationManager::PlayVibration(VibrationType::ImpactHeavy);
//
// The kind's preset (ZuVibrationSettings) becomes one call of "ZuVibrationManagerPlayVibration"
// (long milliseconds, int amplitude, bool low amplitude) on
// "com.zucore.ZuVibrationManager.ZuVibrationManager". Nothing plays when the player's switch
// (the preference "Vibration", on when absent) is off, for None, when the settings' master
// switch is off, or when the preset is disabled; the checks run in that order and the
// preference is read before the settings. A kind with no preset is runtime::KeyNotFoundError.
// Plugin failures reach the caller. Main thread only.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "framework/device/VibrationType.h"

class ZuVibrationManager : public engine::CopyableComponent<ZuVibrationManager> {
public:
    static constexpr const char* VIBRATION_KEY = "Vibration";   // the player's switch

    // The player's switch, stored as a bool under "Vibration" (true when absent; no flush).
    static bool IsVibrationEnabled();
    static void SetIsVibrationEnabled(bool enabled);

    static void Initialize() {}                                 // nothing to set up
    static void PlayVibration(VibrationType vibrationType);     // see above
    static bool IsAnyVibrationAvailable();                      // true, fixed on the first read
    static bool IsVibrationAvailable(VibrationType vibrationType);  // false for every kind

private:
    static constexpr const char* METHOD_PLAY_VIBRATION = "ZuVibrationManagerPlayVibration";

    static inline std::optional<bool> isAnyVibrationAvailable;  // cache of IsAnyVibrationAvailable
};
