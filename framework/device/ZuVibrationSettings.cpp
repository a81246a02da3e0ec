// framework/device/ZuVibrationSettings.cpp - the presets and their lookup map
#include "framework/device/ZuVibrationSettings.h"

#include <string>

#include "runtime/Errors.h"
#include "runtime/TypeRegistry.h"

// The fourteen presets in their fixed order, none disabled.
ZuVibrationSettings::ZuVibrationSettings() {
    // Each row gives type, milliseconds, amplitude, lowAmplitude and disabled: ImpactHeavy runs 35
    // ms at amplitude 200 with lowAmplitude false. None has no row, as PlayVibration returns
    // before the lookup for it.
    vibrationSettingsList = {
        {VibrationType::Pop, 15, 10, true, false},
        {VibrationType::Peek, 15, 10, true, false},
        {VibrationType::NotificationError, 15, 20, true, false},
        {VibrationType::NotificationSuccess, 15, 20, true, false},
        {VibrationType::NotificationWarning, 15, 20, true, false},
        {VibrationType::ImpactLight, 10, 25, true, false},
        {VibrationType::ImpactMedium, 15, 100, false, false},
        {VibrationType::ImpactHeavy, 35, 200, false, false},
        {VibrationType::Selection, 15, 15, true, false},
        {VibrationType::Failed, 150, 70, false, false},
        {VibrationType::Cancel, 50, 70, false, false},
        {VibrationType::TryAgain, 150, 50, false, false},
        {VibrationType::Standard, 150, 50, false, false},
        {VibrationType::Alert, 150, 50, false, false},
    };
}

// Built once, on the first read.
const std::map<VibrationType, AndroidVibrationPreset>& ZuVibrationSettings::DefaultAndroidPresets() {
    // Only the map's existence is tested, so edits to the list show up here only after the map has
    // been dropped or rebuilt.
    if (!defaultAndroidPresets) SetDefaultAndroidPresets();
    // The reference points into the optional, so it dangles once SetVibrationSettingsList or
    // SetDefaultAndroidPresets runs.
    return *defaultAndroidPresets;
}

// A kind without a preset is an error of the caller's lookup.
AndroidVibrationPreset ZuVibrationSettings::GetAndroidVibrationPreset(VibrationType type) {
    const auto& presets = DefaultAndroidPresets();
    auto found = presets.find(type);
    if (found == presets.end())
        throw runtime::KeyNotFoundError("The given key '" + std::to_string(static_cast<int32_t>(type)) +
                                        "' was not present in the dictionary.");
    // Returned as a copy, which stays valid when the map is later dropped.
    return found->second;
}

// The new map is in place before it is filled, so a duplicate leaves the entries before it.
void ZuVibrationSettings::SetDefaultAndroidPresets() {
    // An existing map is destroyed first, so a repeated call starts from empty instead of
    // colliding with its own earlier entries.
    defaultAndroidPresets.emplace();
    for (const AndroidVibrationPreset& preset : vibrationSettingsList) {
        // emplace inserts nothing for a key already present and returns false in second. A list of
        // Pop, Peek, Pop throws at the third row, with two entries in the map.
        if (!defaultAndroidPresets->emplace(preset.type, preset).second)
            throw runtime::DuplicateKeyError("An item with the same key has already been added. Key: " +
                                             std::to_string(static_cast<int32_t>(preset.type)));
    }
}

// A new list invalidates the map.
void ZuVibrationSettings::SetVibrationSettingsList(const std::vector<AndroidVibrationPreset>& presets) {
    vibrationSettingsList = presets;
    // Without this, lookups would keep answering from the old list. The rebuild waits for the next
    // lookup, so a duplicate kind in the new list throws there and not in this setter.
    defaultAndroidPresets.reset();
}

RUNTIME_TYPE(VibrationType, "VibrationType") {
    // A new kind needs a line here and also a preset row in the constructor, or looking it up in
    // the defaults throws.
    type.Enumerator("None", VibrationType::None)
        .Enumerator("Standard", VibrationType::Standard)
        .Enumerator("Alert", VibrationType::Alert)
        .Enumerator("Peek", VibrationType::Peek)
        .Enumerator("Pop", VibrationType::Pop)
        .Enumerator("Cancel", VibrationType::Cancel)
        .Enumerator("TryAgain", VibrationType::TryAgain)
        .Enumerator("Failed", VibrationType::Failed)
        .Enumerator("NotificationSuccess", VibrationType::NotificationSuccess)
        .Enumerator("NotificationWarning", VibrationType::NotificationWarning)
        .Enumerator("NotificationError", VibrationType::NotificationError)
        .Enumerator("ImpactLight", VibrationType::ImpactLight)
        .Enumerator("ImpactMedium", VibrationType::ImpactMedium)
        .Enumerator("ImpactHeavy", VibrationType::ImpactHeavy)
        .Enumerator("Selection", VibrationType::Selection);
}

RUNTIME_TYPE(AndroidVibrationPreset, "AndroidVibrationPreset") {
    // The type doubles as the key of the lookup map.
    type.Field("type", &AndroidVibrationPreset::type);
    type.Field("milliseconds", &AndroidVibrationPreset::milliseconds);
    type.Field("amplitude", &AndroidVibrationPreset::amplitude);
    type.Field("lowAmplitude", &AndroidVibrationPreset::lowAmplitude);
    type.Field("disabled", &AndroidVibrationPreset::disabled);
}

RUNTIME_TYPE(ZuVibrationSettings, "ZuVibrationSettings") {
    // The lookup map is not registered; it is derived from the list and can be rebuilt at any
    // time.
    type.Field("isVibrationOn", &ZuVibrationSettings::isVibrationOn).Private().Attribute("SerializeField");
    type.Field("vibrationSettingsList", &ZuVibrationSettings::vibrationSettingsList).Private().Attribute("SerializeField");
}
