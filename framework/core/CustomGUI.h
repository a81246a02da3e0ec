// framework/core/CustomGUI.h - the switch of the on-screen debug overlay, for development builds
//
// Put one in a scene of a development build (CustomDebug::Enable()); in any other build it
// disables and destroys itself at creation. While the overlay is shown, every GUI pass raises
// OnDebugGUI, which content subscribes to in order to draw it. The overlay is toggled by a
// gesture, once per activation:
//   - on a device (Android or iOS): exactly four touches down (holding them toggles once);
//   - off a device: the right mouse button going down, or F3 going down;
//   - anywhere: clicksCount taps inside the tap area within secondsForClicks of real time.
// The tap area is given as fractions of the screen (min and max corners, origin bottom-left,
// bounds included); the default (0, 0)-(0, 0) is only the corner pixel. With shouldStopTouches
// the game gets no input while the overlay is shown. The switch state is static and survives
// a reload of the scene. Settings are fields set where the component is added. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/Vector2.h"
#include "framework/core/SingletonComponent.h"
#include "runtime/Delegate.h"

class CustomGUI : public SingletonComponent<CustomGUI> {
public:
    static inline runtime::Action<> OnDebugGUI;           // drawn while the overlay is shown

    // ---- Settings ----------------------------------------------------------------------------
    bool shouldStopTouches = false;                       // the game gets no input under the overlay
    int clicksCount = 5;                                  // taps of the tap gesture
    float secondsForClicks = 2.0f;                        // real seconds those taps must fall in
    engine::Vector2 clicksRectMinRelativePosition;        // tap area, lower-left, screen fractions
    engine::Vector2 clicksRectMaxRelativePosition;        // tap area, upper-right

    // ---- State -------------------------------------------------------------------------------
    static bool IsDebugGuiShown() { return needShowDebugGui; }
    static void SetDebugGuiShown(bool value) { needShowDebugGui = value; }
    static bool IsDevicePlatform();                       // Android or iOS, cached
    static bool IsSimultaneousTouchesSwitchAvailable();   // on a device: exactly four touches
    static bool IsRightMouseButtonSwitchAvailable();      // off a device: right button down now
    static bool IsKeyboardSwitchAvailable();              // off a device: F3 down now
    bool IsMultipleClicksSwitchAvailable() const;         // the last taps all within the window
    static void ForgetPlatform() { isDevicePlatform.reset(); }   // re-read the platform (tests)
    static void ResetState() { needShowDebugGui = needShowDebugSwitch = false; }   // hidden, not held

    // ---- Hooks -------------------------------------------------------------------------------
    void OnCreate() override;
    void OnUpdate() override;
    void OnGui() override;

private:
    void ResetClicks();                                   // no old tap counts
    void RecordTap();                                     // this frame's tap in the area
    void UpdateSwitch();                                  // the edge-detected toggle

    static inline bool needShowDebugGui = false;          // the overlay is shown
    static inline bool needShowDebugSwitch = false;       // the gesture is held
    static inline std::optional<bool> isDevicePlatform;   // cached platform answer

    std::vector<float> clickTimes;                        // ring of the last taps' times
    int clickTimesIndex = 0;                              // next slot of the ring
};
