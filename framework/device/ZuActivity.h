// framework/device/ZuActivity.h - the facade over the native plugin's activity class
//
// Static calls on "com.zucore.ZuActivity.ZuActivity" (ZuAndroidJavaSingletone<ZuActivity>):
// toasts, dialogs with up to three buttons, the plugin's debug switch, the update check, and
// the visibility event. The first subscriber of OnChangeVisibleState (or the first after all
// had gone) registers one proxy with the plugin; the plugin then calls it with true whenever
// the application's screen becomes visible and with false when it is hidden.
//
// Threads: call from the main thread. Visibility subscribers and dialog button callbacks run on
// the plugin's thread (every proxy has the delay -1), so work on engine objects must be handed
// to the main thread by them (engine::MainThreadQueue). Plugin failures (engine::JavaError)
// reach the caller.
#pragma once

#include <string>
#include <vector>

#include "framework/device/ZuAndroidButtonOnPopup.h"
#include "runtime/Delegate.h"

class ZuActivity {
public:
    static constexpr const char* METHOD_DEBUG_ENABLE = "ZuActivitySetDebugEnable";
    static constexpr const char* METHOD_CALLBACK_CHANGE_VISIBLE_STATE = "ZuActivitySetCallbackChangeVisibleState";
    static constexpr const char* METHOD_SHOW_TOAST = "ZuActivityShowToast";
    static constexpr const char* METHOD_SHOW_POPUP = "ZuActivityShowPopup";
    static constexpr const char* METHOD_IS_NEED_TO_UPDATE = "ZuActivityIsNeedToUpdate";

    // The event slot OnChangeVisibleState: `ZuActivity::OnChangeVisibleState() += handler;`
    class VisibleStateEvent {
    public:
        // Registers the plugin's proxy first when there is no subscriber yet.
        VisibleStateEvent& operator+=(const runtime::Action<bool>& subscriber);
        // Removes the subscriber; the plugin is not told.
        VisibleStateEvent& operator-=(const runtime::Action<bool>& subscriber);
    };

    // True when the plugin reports that the installed application needs an update (asked on
    // every read).
    static bool IsNeedUpdate();
    static VisibleStateEvent& OnChangeVisibleState();               // the visibility event slot
    static void SetDebugEnable(bool value);                         // the plugin's debug mode
    static void ShowToast(const std::string& text);                 // a short system message
    // A dialog with a button per filled slot; see the .cpp for the argument list.
    static void ShowPopup(const std::string& title, const std::string& message, bool isCancelable,
                          const std::vector<ZuAndroidButtonOnPopup>* buttons, bool isBoldAcceptButton);
    // The same with a button list given by value.
    static void ShowPopup(const std::string& title, const std::string& message, bool isCancelable,
                          const std::vector<ZuAndroidButtonOnPopup>& buttons, bool isBoldAcceptButton) {
        ShowPopup(title, message, isCancelable, &buttons, isBoldAcceptButton);
    }

    // Forgets every visibility subscriber, as in a fresh process. Tests only.
    static void ResetForTesting() { callbackChangeVisibleState = nullptr; }

private:
    // Raises OnChangeVisibleState with isVisible when it has subscribers (the proxy's target).
    static void InvokeOnChangeVisibleState(bool isVisible);

    static inline runtime::Action<bool> callbackChangeVisibleState;  // the subscribers
    static inline VisibleStateEvent visibleStateEvent;                // the slot's face
};
