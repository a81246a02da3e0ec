// game/ui/SoundSwitch.cpp - the stored sound choice and the run's mute
#include "game/ui/SoundSwitch.h"

#include "framework/storage/CustomPlayerPrefs.h"

namespace Snowpaint {

namespace {
bool mutedForThisRun = false;
}  // namespace

// The run's mute wins over the stored choice.
bool SoundSwitch::IsOn() { return !mutedForThisRun && CustomPlayerPrefs::GetBool(Key, true); }

// Written at once, saved with the store's next save.
void SoundSwitch::SetOn(bool isOn) {
    mutedForThisRun = false;
    CustomPlayerPrefs::SetBool(Key, isOn);
    OnChanged(isOn);
}

// Flips what IsOn() reads.
void SoundSwitch::Toggle() { SetOn(!IsOn()); }

// The stored choice stays as it is.
void SoundSwitch::MuteForThisRun() {
    mutedForThisRun = true;
    OnChanged(false);
}

// The stored choice counts again.
void SoundSwitch::ResetRunMute() { mutedForThisRun = false; }

}  // namespace Snowpaint
