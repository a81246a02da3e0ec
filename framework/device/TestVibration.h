// framework/device/TestVibration.h - debug component with one test button per vibration kind
//
// Add it to any object of a development build: each GUI pass draws fourteen full-width buttons
// "- Standard" ... "- Selection" (font size 0.035 of the screen height), each playing its kind
// through ZuVibrationManager::PlayVibration. No fields.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "framework/device/VibrationType.h"

class TestVibration : public engine::CopyableComponent<TestVibration> {
public:
    // The kinds in button order, and a kind's caption ("- " + its name).
    static const std::array<VibrationType, 14>& ButtonTypes();
    static const char* TypeName(VibrationType type);

    void OnStart() override {}
    void OnGui() override;
};
