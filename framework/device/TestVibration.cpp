// framework/device/TestVibration.cpp - the vibration test buttons
#include "framework/device/TestVibration.h"

#include <string>

#include "engine/input/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/ImmediateGui.h"
#include "framework/device/ZuVibrationManager.h"

// Button order of the debug screen.
const std::array<VibrationType, 14>& TestVibration::ButtonTypes() {
    // Built once on the first call, so the returned reference stays valid for later GUI passes.
    // None is left out, as it has a name below but no button. The size 14 is repeated in the
    // return type and in OnGui; with fewer initialisers the array would still compile, its tail
    // filled with zero-valued kinds.
    static const std::array<VibrationType, 14> types = {
        VibrationType::Standard,     VibrationType::Alert,        VibrationType::Peek,
        VibrationType::Pop,          VibrationType::Cancel,       VibrationType::TryAgain,
        VibrationType::Failed,       VibrationType::NotificationSuccess, VibrationType::NotificationWarning,
        VibrationType::NotificationError, VibrationType::ImpactLight, VibrationType::ImpactMedium,
        VibrationType::ImpactHeavy,  VibrationType::Selection,
    };
    return types;
}

// The enumerator's own name.
const char* TestVibration::TypeName(VibrationType type) {
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a name.
    switch (type) {
        case VibrationType::None: return "None";
        case VibrationType::Standard: return "Standard";
        case VibrationType::Alert: return "Alert";
        case VibrationType::Peek: return "Peek";
        case VibrationType::Pop: return "Pop";
        case VibrationType::Cancel: return "Cancel";
        case VibrationType::TryAgain: return "TryAgain";
        case VibrationType::Failed: return "Failed";
        case VibrationType::NotificationSuccess: return "NotificationSuccess";
        case VibrationType::NotificationWarning: return "NotificationWarning";
        case VibrationType::NotificationError: return "NotificationError";
        case VibrationType::ImpactLight: return "ImpactLight";
        case VibrationType::ImpactMedium: return "ImpactMedium";
        case VibrationType::ImpactHeavy: return "ImpactHeavy";
        case VibrationType::Selection: return "Selection";
    }
    // Reached only by a value outside the cases, such as a cast integer; the caption code can
    // still append the result.
    return "?";
}

// Fourteen buttons in a column, 6% of the screen height apart.
void TestVibration::OnGui() {
    // Read anew in each pass, so the layout follows a change of resolution.
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // The cast drops the fraction: a height of 1920 gives 67.2, so 67.
    engine::ImmediateGui::Skin().button.fontSize = static_cast<int>(height * 0.035f);
    const std::array<VibrationType, 14>& types = ButtonTypes();
    for (size_t i = 0; i < types.size(); ++i) {
        // Tops run from 0.03 for i = 0 to 0.81 for i = 13, where the last button ends at 0.86 of
        // the height. Two more rows would fit; a seventeenth would end at 1.04, off the screen.
        const engine::Rect rect(0.1f * width, 0.03f * height + static_cast<float>(i) * 0.06f * height, 0.8f * width,
                                0.05f * height);
        if (engine::ImmediateGui::Button(rect, std::string("- ") + TypeName(types[i])))
            ZuVibrationManager::PlayVibration(types[i]);
    }
}
