// game/LevelResultPopup.h - the result screen: percentage, coverage bar, stars, before and
// after pictures, fading in and out around its continue button
//
// Show() takes the "after" picture, fills the texts, bar and stars and fades the canvas group
// in; the continue button fades it out and then calls the onHided callback given to Show. The
// popup's own UI ray-cast receiver is switched off during both fades, so its controls cannot be
// clicked until the fade-in has ended and the fade-out cannot be started twice. Pictures are
// taken by rendering matchingCamera into its own target render texture and copying that into a
// new RGBA32 texture without mip levels, which the popup owns: taking a new picture for the
// same image releases the one it replaces.
//
// The developer switch "Enable HUD" hides the popup's scene object and shows it again only
// while a result is on screen (between Show and the end of the fade-out): a popup shown with
// nothing pending would be an invisible, clickable layer over the game.
//
// Configuration: the scene builder fills the public references before the object first
// becomes active; the popup's object carries the UiRaycaster of its canvas (see
// game/ui/HudBuilder.h). A missing reference raises runtime::NullReferenceError when used; a
// matching camera without a target texture is a runtime::InvalidOperationError. Fades run on
// the engine's tweens in game time; their callbacks run from the tween step. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "game/SlideProgressBar.h"
#include "runtime/Delegate.h"

namespace Snowpaint {

class LevelResultPopup : public engine::Component {
public:
    // ---- References and settings set by the scene ----------------------------------------------
    engine::Ref<engine::Button> continueButton;               // closes the popup
    float showDuration = 0.3f;                                // fade-in, seconds
    float hideDuration = 0.3f;                                // fade-out, seconds
    engine::Ref<engine::Text> progressText;                   // the percentage
    engine::Ref<SlideProgressBar> progressBar;                // the coverage bar
    engine::Ref<engine::CanvasGroup> canvasGroup;             // the popup's group alpha
    std::vector<engine::Ref<engine::SceneObject>> stars;      // star images, in order
    engine::Ref<engine::RawImage> start;                      // the "before" picture
    engine::Ref<engine::RawImage> current;                    // the "after" picture
    engine::Ref<engine::Camera> matchingCamera;               // renders the snow field
    engine::Ref<engine::UiRaycaster> raycaster;               // optional: found on the object if empty

    // ---- Operations ----------------------------------------------------------------------------
    // Takes the "before" picture (at every level start).
    void RememberStartPainting();
    // Fills the popup for a coverage 0..1 and a number of stars and fades it in; onHided runs
    // once the popup has faded out after its continue button.
    void Show(float progress, int collectedStars, runtime::Action<> onHided);
    // Whether a result is on screen: from Show to the end of the fade-out.
    bool IsPending() const { return pending; }

    // ---- Hooks ---------------------------------------------------------------------------------
    void OnCreate() override;
    void OnDestroy() override;

private:
    static constexpr const char* ProgressTextFormat = "{0:0}%";

    void Hide();                                              // continue: fade out, then onHided
    void TakeImageFromMatchingCamera(engine::RawImage& target);  // one picture into target
    engine::UiRaycaster& Receiver();                          // the popup's ray-cast receiver
    void SetReceiverEnabled(bool value);
    void ShowEnded();                                         // fade-in done
    void HideEnded();                                         // fade-out done
    void OnChangeEnabledGUI(bool isEnabled);                  // developer switch "Enable HUD"
    void ReleasePicture(engine::Texture* texture);            // frees a picture this popup made
    void PrepareTexts();                                      // lays out and renders texts ahead

    runtime::Action<> onHided;                                // called after the fade-out
    std::vector<engine::Ref<engine::Texture2D>> pictures;     // textures this popup made
    bool pending = false;                                     // a result is on screen
    bool subscribed = false;                                  // listening to the switch and button
};

}  // namespace Snowpaint
