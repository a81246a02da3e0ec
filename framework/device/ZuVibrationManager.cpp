// framework/device/ZuVibrationManager.cpp - the checks before a vibration and its plugin call
#include "framework/device/ZuVibrationManager.h"

#include "engine/java/JavaValues.h"
#include "framework/android/ZuAndroidJavaSingletone.h"
#include "framework/device/ZuVibrationSettings.h"
#include "framework/storage/CustomPlayerPrefs.h"

namespace {

using Plugin = ZuAndroidJavaSingletone<ZuVibrationManager>;

}  // namespace

// Absent means on.
bool ZuVibrationManager::IsVibrationEnabled() { return CustomPlayerPrefs::GetBool(VIBRATION_KEY, true); }

// Stored without forcing a save.
void ZuVibrationManager::SetIsVibrationEnabled(bool enabled) { CustomPlayerPrefs::SetBool(VIBRATION_KEY, enabled); }

// The preset's type is not sent.
void ZuVibrationManager::PlayVibration(VibrationType vibrationType) {
    if (!IsVibrationEnabled()) return;
    ZuVibrationSettings* settings = ZuVibrationSettings::Instance();
    if (vibrationType == VibrationType::None || !settings->IsVibrationOn()) return;
    const AndroidVibrationPreset preset = settings->GetAndroidVibrationPreset(vibrationType);
    if (preset.disabled) return;
    Plugin::CallStatic(METHOD_PLAY_VIBRATION, {runtime::Value(preset.milliseconds), runtime::Value(preset.amplitude),
                                               runtime::Value(preset.lowAmplitude)});
}

// Fixed once for the process.
bool ZuVibrationManager::IsAnyVibrationAvailable() {
    if (!isAnyVibrationAvailable) isAnyVibrationAvailable = true;
    return *isAnyVibrationAvailable;
}

// No kind reports itself available.
bool ZuVibrationManager::IsVibrationAvailable(VibrationType /*vibrationType*/) { return false; }
