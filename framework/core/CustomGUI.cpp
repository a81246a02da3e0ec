// framework/core/CustomGUI.cpp - gesture detection and the overlay's GUI pass
#include "framework/core/CustomGUI.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "framework/core/CustomDebug.h"

// ---- Gestures --------------------------------------------------------------------------------

// Phones are devices; desktops and the headless runner are not.
bool CustomGUI::IsDevicePlatform() {
    if (!isDevicePlatform) isDevicePlatform = engine::Application::IsMobilePlatform();
    return *isDevicePlatform;
}

// Four fingers at once.
bool CustomGUI::IsSimultaneousTouchesSwitchAvailable() {
    return IsDevicePlatform() && engine::Input::TouchCount() == 4;
}

// A right click on a desktop.
bool CustomGUI::IsRightMouseButtonSwitchAvailable() {
    return !IsDevicePlatform() && engine::Input::MouseButtonDown(engine::MouseButton::Right);
}

// F3 on a desktop keyboard.
bool CustomGUI::IsKeyboardSwitchAvailable() {
    return !IsDevicePlatform() && engine::Input::KeyDown(engine::KeyCode::F3);
}

// Every slot of the ring holds a tap no older than the window.
bool CustomGUI::IsMultipleClicksSwitchAvailable() const {
    if (clickTimes.empty()) return false;
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    for (float time : clickTimes)
        if (time < now - secondsForClicks) return false;
    return true;
}

// ---- Hooks -----------------------------------------------------------------------------------

// A development build keeps the component and its tap ring; any other build drops it.
void CustomGUI::OnCreate() {
    SingletonComponent<CustomGUI>::OnCreate();
    if (CustomDebug::Enable()) {
        clickTimes.assign(static_cast<size_t>(clicksCount > 0 ? clicksCount : 0), 0.0f);
        clickTimesIndex = 0;
        ResetClicks();
    } else {
        SetEnabled(false);
        engine::Object::Destroy(this);
    }
}

// Taps first, then the toggle; the game's input is cleared under the overlay when asked.
void CustomGUI::OnUpdate() {
    RecordTap();
    UpdateSwitch();
    if (needShowDebugGui && shouldStopTouches) engine::Input::ResetInputAxes();
}

// The overlay's content draws itself.
void CustomGUI::OnGui() {
    if (needShowDebugGui) OnDebugGUI();
}

// ---- Helpers ---------------------------------------------------------------------------------

// The lowest float: older than any window.
void CustomGUI::ResetClicks() {
    for (float& time : clickTimes) time = std::numeric_limits<float>::lowest();
}

// A touch that began or a left click this frame, inside the area, goes into the ring.
void CustomGUI::RecordTap() {
    if (clickTimes.empty()) return;
    engine::Vector2 at;
    if (IsDevicePlatform()) {
        if (engine::Input::TouchCount() == 0 || engine::Input::GetTouch(0).phase != engine::TouchPhase::Began) return;
        at = engine::Input::GetTouch(0).position;
    } else {
        if (!engine::Input::MouseButtonDown(engine::MouseButton::Left)) return;
        at = engine::Input::MousePosition();
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    const bool inside = at.x >= clicksRectMinRelativePosition.x * width && at.x <= clicksRectMaxRelativePosition.x * width &&
                        at.y >= clicksRectMinRelativePosition.y * height && at.y <= clicksRectMaxRelativePosition.y * height;
    if (!inside) return;
    clickTimes[static_cast<size_t>(clickTimesIndex)] = static_cast<float>(engine::Time::RealtimeSinceStartup());
    clickTimesIndex = (clickTimesIndex + 1) % static_cast<int>(clickTimes.size());
}

// One flip per activation of the gesture.
void CustomGUI::UpdateSwitch() {
    const bool active = IsSimultaneousTouchesSwitchAvailable() || IsRightMouseButtonSwitchAvailable() ||
                        IsKeyboardSwitchAvailable() || IsMultipleClicksSwitchAvailable();
    if (active) {
        if (!needShowDebugSwitch) {
            needShowDebugSwitch = true;
            needShowDebugGui = !needShowDebugGui;
            ResetClicks();
        }
    } else {
        needShowDebugSwitch = false;
    }
}
