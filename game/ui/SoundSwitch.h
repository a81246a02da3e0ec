// game/ui/SoundSwitch.h - the player's sound switch, kept in the preferences as "Sound"
//
// On by default (a missing key reads as on). The choice is stored through CustomPlayerPrefs
// without a flush, like the stored level; the store saves it when the program goes to the
// background or ends. A run started with --mute reads as off until the player turns the sound
// on with the speaker button, without the stored choice changing. OnChanged tells the scene's
// sound and the speaker button. Main thread only.
#pragma once

#include "runtime/Delegate.h"

namespace Snowpaint {

class SoundSwitch {
public:
    static constexpr const char* Key = "Sound";   // the preferences key

    static bool IsOn();                           // sound wanted now
    static void SetOn(bool isOn);                 // stores the choice, ends a run's mute
    static void Toggle();                         // SetOn(!IsOn())
    static void MuteForThisRun();                 // --mute: off until turned on
    static void ResetRunMute();                   // tests: forget --mute

    static inline runtime::Action<bool> OnChanged;   // the new IsOn()
};

}  // namespace Snowpaint
