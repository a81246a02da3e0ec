// game/LevelResultPopup.cpp - pictures from the matching camera, filling and the two fades
#include "game/LevelResultPopup.h"

#include <algorithm>

#include "engine/graphics/AssetStore.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Tween.h"
#include "game/SnowpaintDevContent.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"

namespace Snowpaint {

// ---- Operations --------------------------------------------------------------------------------

// The "before" picture, taken after the snow was reset.
void LevelResultPopup::RememberStartPainting() {
    TakeImageFromMatchingCamera(*start.operator->());
}

// After picture, percentage, bar and stars; then a fade-in during which nothing can be clicked.
void LevelResultPopup::Show(float progress, int collectedStars, runtime::Action<> onHided) {
    this->onHided = std::move(onHided);
    TakeImageFromMatchingCamera(*current.operator->());
    progressText->SetText(runtime::Format(ProgressTextFormat, progress * 100.0f));
    progressBar->SetProgress(progress);
    for (std::size_t i = 0; i < stars.size(); ++i)
        stars[i]->SetActive(static_cast<int>(i) < collectedStars);

    engine::CanvasGroup* group = canvasGroup.operator->();
    engine::Tweens::KillTweensOf(group);
    group->SetAlpha(0.0f);
    SetReceiverEnabled(false);
    pending = true;
    Owner()->SetActive(true);
    engine::Tweens::Fade(group, 1.0f, showDuration).OnComplete(runtime::Bind(this, &LevelResultPopup::ShowEnded));
}

// ---- Hooks -------------------------------------------------------------------------------------

// The continue button closes the popup; the developer switch is heard; the texts are readied.
void LevelResultPopup::OnCreate() {
    continueButton->onClick += runtime::Bind(this, &LevelResultPopup::Hide);
    SnowpaintDevContent::OnChangeEnabledGUI += runtime::Bind(this, &LevelResultPopup::OnChangeEnabledGUI);
    subscribed = true;
    PrepareTexts();
}

// Leaves the static slot and the button, and frees the pictures.
void LevelResultPopup::OnDestroy() {
    if (subscribed) {
        SnowpaintDevContent::OnChangeEnabledGUI -= runtime::Bind(this, &LevelResultPopup::OnChangeEnabledGUI);
        if (engine::Button* button = continueButton.Get())
            button->onClick -= runtime::Bind(this, &LevelResultPopup::Hide);
        subscribed = false;
    }
    for (const engine::Ref<engine::Texture2D>& picture : pictures) engine::Object::Destroy(picture.Get());
    pictures.clear();
}

// ---- Private -----------------------------------------------------------------------------------

// Blocks clicks and fades out; the end hides the popup and calls onHided.
void LevelResultPopup::Hide() {
    SetReceiverEnabled(false);
    engine::CanvasGroup* group = canvasGroup.operator->();
    engine::Tweens::KillTweensOf(group);
    engine::Tweens::Fade(group, 0.0f, hideDuration).OnComplete(runtime::Bind(this, &LevelResultPopup::HideEnded));
}

// Renders the camera into its own texture now and copies the image into a new texture for target.
void LevelResultPopup::TakeImageFromMatchingCamera(engine::RawImage& target) {
    engine::Camera* camera = matchingCamera.operator->();
    engine::RenderTexture* rt = camera->TargetTexture();
    if (rt == nullptr)
        throw runtime::InvalidOperationError("LevelResultPopup: the matching camera has no target render texture.");
    camera->Render();

    engine::Graphics::SetRenderTarget(rt);
    const int width = rt->Width();
    const int height = rt->Height();
    auto* picture = engine::NewAsset<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
    picture->SetName(target.Name() + " picture");
    picture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    picture->Apply();

    engine::Texture* replaced = target.GetTexture();
    target.SetTexture(picture);
    pictures.push_back(engine::Ref<engine::Texture2D>(picture));
    ReleasePicture(replaced);
    engine::Graphics::SetRenderTarget(nullptr);
}

// The labels' layouts and every glyph a percentage can show, rendered while the scene loads
// rather than in the popup's first frame (the percentage's text is put back).
void LevelResultPopup::PrepareTexts() {
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    engine::Text* percentage = progressText.Get();
    if (canvas == nullptr || percentage == nullptr) return;
    const std::string shown = percentage->GetText();
    percentage->SetText(runtime::Format(ProgressTextFormat, 100.0f) + "23456789");
    engine::UiSystem::PrepareCanvas(*canvas);
    percentage->SetText(shown);
}

// The receiver set by the scene, else the one on the popup's object.
engine::UiRaycaster& LevelResultPopup::Receiver() {
    if (engine::UiRaycaster* set = raycaster.Get()) return *set;
    engine::UiRaycaster* own = GetComponent<engine::UiRaycaster>();
    if (own == nullptr) throw runtime::NullReferenceError("LevelResultPopup: no UiRaycaster on the popup's object.");
    raycaster = own;
    return *own;
}

// Switches the popup's clicks on or off.
void LevelResultPopup::SetReceiverEnabled(bool value) {
    Receiver().SetEnabled(value);
}

// The fade-in is over: the controls take clicks.
void LevelResultPopup::ShowEnded() {
    SetReceiverEnabled(true);
}

// The fade-out is over: clicks back on, popup hidden, then the callback.
void LevelResultPopup::HideEnded() {
    SetReceiverEnabled(true);
    Owner()->SetActive(false);
    pending = false;
    if (onHided) onHided();
}

// "Enable HUD": off hides the popup; on shows it again only while a result is on screen.
void LevelResultPopup::OnChangeEnabledGUI(bool isEnabled) {
    Owner()->SetActive(isEnabled && pending);
}

// Destroys a picture this popup made (others belong to someone else).
void LevelResultPopup::ReleasePicture(engine::Texture* texture) {
    if (texture == nullptr) return;
    auto made = std::find_if(pictures.begin(), pictures.end(),
                             [texture](const engine::Ref<engine::Texture2D>& p) { return p.Get() == texture; });
    if (made == pictures.end()) return;
    pictures.erase(made);
    engine::Object::Destroy(texture);
}

}  // namespace Snowpaint
