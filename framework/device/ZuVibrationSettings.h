// framework/device/ZuVibrationSettings.h - the vibration module's settings asset
//
// A settings singleton read from Resources/ZuVibrationSettings.json (defaults when missing):
// the master switch isVibrationOn and the list of presets, one per kind. The lookup map by kind
// is built from the list on first use. A kind without a preset is a runtime::KeyNotFoundError
// of the lookup; two presets of one kind make building the map a runtime::DuplicateKeyError at
// the second (the entries before it stay in the new map). Main thread only.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "framework/core/ScriptableSingleton.h"
#include "framework/device/AndroidVibrationPreset.h"
#include "runtime/Reflectable.h"

class ZuVibrationSettings : public ScriptableSingleton<ZuVibrationSettings> {
    RUNTIME_REFLECTABLE(ZuVibrationSettings);

public:
    ZuVibrationSettings();                                  // the fourteen default presets, switch on

    // The lookup map, built from the list when it does not exist yet.
    const std::map<VibrationType, AndroidVibrationPreset>& DefaultAndroidPresets();
    bool IsVibrationOn() const { return isVibrationOn; }    // the master switch
    // The preset of type; runtime::KeyNotFoundError when there is none.
    AndroidVibrationPreset GetAndroidVibrationPreset(VibrationType type);
    // Replaces the map by one built from the list in order (see above).
    void SetDefaultAndroidPresets();

    // ---- Editing (tools, tests) ------------------------------------------------------------
    const std::vector<AndroidVibrationPreset>& VibrationSettingsList() const { return vibrationSettingsList; }
    void SetVibrationSettingsList(const std::vector<AndroidVibrationPreset>& presets);   // drops the map
    void SetIsVibrationOn(bool on) { isVibrationOn = on; }
    bool HasPresetMap() const { return defaultAndroidPresets.has_value(); }              // built yet

private:
    std::optional<std::map<VibrationType, AndroidVibrationPreset>> defaultAndroidPresets;  // built on first use
    bool isVibrationOn = true;                                                             // master switch
    std::vector<AndroidVibrationPreset> vibrationSettingsList;                             // as edited
};
