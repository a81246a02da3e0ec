// framework/device/ZuRatePopupManager.h - the store's rating popup, absent on this platform
//
// IsAvalaiblePopUp (the name callers know) is always false and ShowPopUp does nothing, so game
// code may ask and call on every platform. Static members only.
#pragma once

class ZuRatePopupManager {
public:
    static bool IsAvalaiblePopUp() { return false; }   // no rating popup here
    static void ShowPopUp() {}                         // nothing to show
};
