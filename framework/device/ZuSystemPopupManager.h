// framework/device/ZuSystemPopupManager.h - system popups that this platform does not show
//
// The full calling surface of the native popups, so game code runs everywhere: Initialize once
// with a translator (or none), then any Show call validates the initialisation and shows
// nothing here. CheckText translates a text, CheckCallback files a button callback under a new
// GUID name for the native answer PopUpManagerCallback, which runs each filed callback at most
// once. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/device/ILocalizationManager.h"
#include "runtime/Delegate.h"

class ZuSystemPopupManager {
public:
    // The first call stores the manager (which may be null) and marks the module initialised.
    static void Initialize(std::shared_ptr<ILocalizationManager> manager);

    // ---- Popups (nothing is shown on this platform) --------------------------------------------
    static void ShowPopupWithoutButtons(const std::string& title, const std::string& message);
    static void HidePopupWithoutButtons();
    static void ShowPopUp(const std::string& title, const std::string& message, const std::string& buttonTitle,
                          const runtime::Action<>& callback);
    static void ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                        const std::string& firstButtonTitle, const std::string& secondButtonTitle,
                                        const runtime::Action<>& firstButtonCallback,
                                        const runtime::Action<>& secondButtonCallback, bool isVerticalLayout);

    // ---- Helpers -----------------------------------------------------------------------------
    // runtime::InvalidOperationError unless initialised.
    static void CheckInitialization();
    // "" for a null or empty value; else its translation (or the value without a translator).
    static std::string CheckText(const std::optional<std::string>& value);
    // "" for no callback; else a new GUID text under which the callback is filed.
    static std::string CheckCallback(const runtime::Action<>& callback);
    // The native answer for a pressed button: runs the filed callback once and forgets it.
    static void PopUpManagerCallback(const std::optional<std::string>& callbackName);

    static int PendingCallbackCount() { return static_cast<int>(sendersCallback.size()); }
    // Back to the state of a fresh process. Tests only.
    static void ResetForTesting();

private:
    static inline const std::string NoLocalizationManagerText =
        "ZuSystemPopupManager: You need to Initialize() it first!";

    static inline bool initialized = false;                                 // set by Initialize
    static inline std::map<std::string, runtime::Action<>> sendersCallback; // by generated name
    static inline std::shared_ptr<ILocalizationManager> localizationManager; // translator or none
};
