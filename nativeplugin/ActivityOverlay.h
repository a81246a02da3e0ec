// nativeplugin/ActivityOverlay.h - toasts and system dialogs drawn over the game
//
// The desktop face of the activity class: one screen-space canvas above everything else
// (sort order 30000), kept across scene loads and made on first use. Toasts are short messages
// at the bottom centre that fade in, stay a few seconds and fade out; toasts shown meanwhile
// wait their turn. A dialog is a modal card in the middle of a dimmed screen: title, message and
// up to three text buttons in the platform's order (neutral on the left, negative, then
// positive on the right, the positive one in bold when asked). Tapping a button closes the
// dialog and runs its answer; a cancelable dialog also closes on Escape or a tap outside the
// card, with no answer. Dialogs shown while one is open wait their turn.
//
// Everything here runs on the main thread: the activity class posts through the engine's
// main-thread queue. Time is unscaled, so a paused game still shows its messages. The program
// asks TakesEscape before treating Escape as a request to quit.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class SceneObject;
class Text;
}  // namespace engine

namespace nativeplugin {

class ActivityOverlay : public engine::CopyableComponent<ActivityOverlay> {
public:
    static constexpr int kSortOrder = 30000;          // above every game canvas
    static constexpr float kToastFadeIn = 0.2f;       // seconds
    static constexpr float kToastShown = 2.5f;        // seconds at full strength
    static constexpr float kToastFadeOut = 0.5f;      // seconds

    // One dialog as the activity class received it; an empty label means no button there.
    struct Dialog {
        std::string title;
        std::string message;
        bool cancelable = false;
        bool boldAccept = false;
        std::array<bool, 3> shown{};                        // a button in that slot
        std::array<std::string, 3> labels;                 // positive, negative, neutral
        std::array<std::function<void()>, 3> answers;      // run when that button is tapped
    };

    // The overlay, made (with an event system when there is none) on first use.
    static ActivityOverlay& Instance();
    // Whether an overlay exists now.
    static bool Exists();
    // True while a dialog is open, and in the frame Escape closed one (main thread).
    static bool TakesEscape();

    void ShowToast(const std::string& text);           // queues a toast
    void ShowDialog(Dialog dialog);                    // queues a dialog
    bool IsDialogOpen() const { return dialogOpen; }
    std::string ToastText() const;                     // the toast on screen, "" when none
    int WaitingToasts() const { return static_cast<int>(toasts.size()); }
    int WaitingDialogs() const { return static_cast<int>(dialogs.size()); }
    // Presses a button of the open dialog by slot (0 positive, 1 negative, 2 neutral), as a tap.
    void Press(int slot);
    // Closes the open dialog without an answer when it is cancelable; true when it closed.
    bool Cancel();

    void OnUpdate() override;

private:
    // Builds the canvas, the toast and the dialog trees.
    void Build();
    // Shows the next waiting dialog, if any and none is open.
    void OpenNextDialog();
    // Lays out the open dialog's card and buttons.
    void LayOutDialog(const Dialog& dialog);
    // Closes the open dialog.
    void CloseDialog();
    // Gives up the overlay's own event system once the scene has one (two would click twice).
    void YieldEventSystem();
    // Advances the toast on screen and takes the next one.
    void UpdateToast(float seconds);

    // ---- Toasts ----
    std::deque<std::string> toasts;                    // waiting toasts
    bool toastShowing = false;                         // one is on screen
    float toastAge = 0.0f;                             // seconds since it appeared
    engine::Ref<engine::SceneObject> toastObject;      // the toast pill
    engine::Ref<engine::CanvasGroup> toastGroup;       // its fade
    engine::Ref<engine::Text> toastText;               // its text

    // ---- Dialogs ----
    std::deque<Dialog> dialogs;                        // waiting dialogs
    Dialog current;                                    // the open one
    bool dialogOpen = false;
    uint64_t escapeFrame = 0;                          // the frame Escape closed a dialog (+1)
    engine::Ref<engine::SceneObject> dialogObject;     // dim layer and card
    engine::Ref<engine::SceneObject> cardObject;       // the card
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> messageText;
    std::array<engine::Ref<engine::SceneObject>, 3> buttonObjects;  // by slot
    std::array<engine::Ref<engine::Text>, 3> buttonTexts;           // by slot

    engine::Ref<engine::SceneObject> ownEventSystem;   // made when the scene had none

    static inline engine::Ref<ActivityOverlay> instance;   // the live overlay
};

}  // namespace nativeplugin
