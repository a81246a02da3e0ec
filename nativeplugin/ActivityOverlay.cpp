// nativeplugin/ActivityOverlay.cpp - the toast pill and the dialog card, built from UI parts
//
// Sizes are canvas units of a 1280 x 720 reference (scaled with the screen, halfway between
// width and height). Looks: a dark translucent pill with white text for toasts; a white card
// with dark text and accent-coloured text buttons for dialogs, over a dimmed screen.
#include "nativeplugin/ActivityOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/AssetStore.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"

namespace nativeplugin {

namespace {

using engine::Color;
using engine::Vector2;

// ---- Looks -------------------------------------------------------------------------------------
constexpr Color kToastBack{0.13f, 0.14f, 0.17f, 0.92f};
constexpr Color kToastInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.5f};
constexpr Color kCard{0.98f, 0.98f, 0.99f, 1.0f};
constexpr Color kTitleInk{0.10f, 0.11f, 0.14f, 1.0f};
constexpr Color kMessageInk{0.30f, 0.32f, 0.37f, 1.0f};
constexpr Color kAccent{0.12f, 0.45f, 0.80f, 1.0f};
constexpr Color kButtonBack{0.12f, 0.45f, 0.80f, 0.08f};

constexpr float kToastHeight = 56.0f;
constexpr float kToastMaxWidth = 900.0f;
constexpr float kToastBottom = 72.0f;
constexpr int kToastFont = 24;
constexpr float kCardWidth = 620.0f;
constexpr float kCardPadding = 32.0f;
constexpr int kTitleFont = 30;
constexpr int kMessageFont = 24;
constexpr int kButtonFont = 22;
constexpr float kButtonHeight = 52.0f;
constexpr float kButtonGap = 12.0f;
constexpr int kCornerTexels = 16;       // rounded corner radius of the shared shape

// A child rectangle placed by anchors, pivot, anchored position and size delta.
engine::RectTransform* NewRect(const std::string& name, engine::Transform* parent, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 sizeDelta) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A white square with rounded corners, sliced so the corners keep their radius at any size.
engine::Texture* RoundedShape() {
    static engine::Ref<engine::Texture2D> shape;
    if (shape) return shape.Get();
    const int side = kCornerTexels * 2 + 2;
    auto* texture = engine::NewAsset<engine::Texture2D>(side, side, engine::TextureFormat::RGBA32, false, false);
    std::vector<engine::Color32> pixels(static_cast<size_t>(side * side));
    const float radius = static_cast<float>(kCornerTexels);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, radius, static_cast<float>(side) - radius);
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, radius, static_cast<float>(side) - radius);
            const float distance = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            const float coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * side + x)] = engine::Color32(255, 255, 255, static_cast<uint8_t>(coverage * 255.0f));
        }
    }
    texture->SetPixels32(pixels);
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    texture->Apply(false);
    texture->SetName("ActivityOverlayShape");
    shape = texture;
    return texture;
}

// A rounded, tinted background.
engine::Image* AddRounded(engine::SceneObject* object, Color tint, bool raycast) {
    auto* image = object->AddComponent<engine::Image>();
    const float border = static_cast<float>(kCornerTexels);
    image->SetSprite(engine::Sprite::Of(RoundedShape(), engine::Vector4(border, border, border, border)));
    image->SetImageType(engine::Image::Type::Sliced);
    image->SetPixelsPerUnitMultiplier(2.0f);
    image->SetColor(tint);
    image->SetRaycastTarget(raycast);
    return image;
}

// A label that never takes the pointer.
engine::Text* AddLabel(engine::SceneObject* object, int size, Color ink, engine::TextAnchor alignment, bool wrap) {
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(size);
    text->SetColor(ink);
    text->SetAlignment(alignment);
    text->SetWordWrap(wrap);
    text->SetRaycastTarget(false);
    text->SetRichText(false);
    return text;
}

// The width a label needs for text at its size (canvas units).
float TextWidth(engine::Text* text) { return text->Layout(1.0f).textWidth; }

// The height a label needs for its text in its current width (canvas units).
float TextHeight(engine::Text* text) { return text->Layout(1.0f).textHeight; }

}  // namespace

// ---- The overlay -------------------------------------------------------------------------------

// Made on first use, with an event system when the scene has none, so buttons take taps.
ActivityOverlay& ActivityOverlay::Instance() {
    if (ActivityOverlay* live = instance.Get()) return *live;
    engine::SceneObject* root = engine::SceneObject::CreateWith<engine::RectTransform>("ZuActivityOverlay");
    engine::Object::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(kSortOrder);
    canvas->SetReferenceResolution({1280.0f, 720.0f});
    canvas->SetMatchWidthOrHeight(0.5f);
    root->AddComponent<engine::UiRaycaster>();
    engine::SceneObject* events = nullptr;
    if (engine::EventSystem::Current() == nullptr) {
        events = engine::SceneObject::Create("EventSystem", root->transform());
        events->AddComponent<engine::EventSystem>();
    }
    auto* overlay = root->AddComponent<ActivityOverlay>();
    overlay->ownEventSystem = events;
    overlay->Build();
    instance = overlay;
    return *overlay;
}

// Whether the overlay is alive.
bool ActivityOverlay::Exists() { return instance.Get() != nullptr; }

// Escape belongs to the dialog while one is open, and in the frame it closed one.
bool ActivityOverlay::TakesEscape() {
    ActivityOverlay* live = instance.Get();
    if (live == nullptr) return false;
    return live->dialogOpen || live->escapeFrame == engine::Time::FrameCount() + 1;
}

// The dialog's dim layer and card, and the toast pill at the bottom centre above them; both hidden.
void ActivityOverlay::Build() {
    engine::Transform* root = Owner()->transform();

    engine::RectTransform* dialog = NewRect("Dialog", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    dialogObject = dialog->Owner();
    engine::RectTransform* dim = NewRect("Dim", dialog, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* dimImage = dim->Owner()->AddComponent<engine::Image>();
    dimImage->SetColor(kDim);
    auto* outside = dim->Owner()->AddComponent<engine::Button>();
    outside->SetTargetGraphic(dimImage);
    outside->onClick += [this] { Cancel(); };

    // The card is the dim layer's sibling, so a tap on it never reaches the outside handler.
    engine::RectTransform* card = NewRect("Card", dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                          {kCardWidth, 300});
    cardObject = card->Owner();
    AddRounded(cardObject.Get(), kCard, true);
    engine::RectTransform* title = NewRect("Title", card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -kCardPadding},
                                           {-2 * kCardPadding, 40});
    titleText = AddLabel(title->Owner(), kTitleFont, kTitleInk, engine::TextAnchor::UpperLeft, true);
    engine::RectTransform* message = NewRect("Message", card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -90},
                                             {-2 * kCardPadding, 60});
    messageText = AddLabel(message->Owner(), kMessageFont, kMessageInk, engine::TextAnchor::UpperLeft, true);
    static const char* names[3] = {"PositiveButton", "NegativeButton", "NeutralButton"};
    for (int slot = 0; slot < 3; ++slot) {
        engine::RectTransform* rect = NewRect(names[slot], card, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {120, kButtonHeight});
        buttonObjects[static_cast<size_t>(slot)] = rect->Owner();
        engine::Image* back = AddRounded(rect->Owner(), kButtonBack, true);
        auto* button = rect->Owner()->AddComponent<engine::Button>();
        button->SetTargetGraphic(back);
        button->onClick += [this, slot] { Press(slot); };
        engine::RectTransform* label = NewRect("Label", rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        buttonTexts[static_cast<size_t>(slot)] =
            AddLabel(label->Owner(), kButtonFont, kAccent, engine::TextAnchor::MiddleCenter, false);
    }
    dialogObject->SetActive(false);

    // Built last, so a toast shows above an open dialog, as the platform's do.
    engine::RectTransform* toast =
        NewRect("Toast", root, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, kToastBottom}, {200, kToastHeight});
    toastObject = toast->Owner();
    toastGroup = toastObject->AddComponent<engine::CanvasGroup>();
    toastGroup->SetBlocksRaycasts(false);
    AddRounded(toastObject.Get(), kToastBack, false);
    engine::RectTransform* toastLabel = NewRect("Text", toast, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
    toastText = AddLabel(toastLabel->Owner(), kToastFont, kToastInk, engine::TextAnchor::MiddleCenter, false);
    toastObject->SetActive(false);
}

// ---- Toasts ------------------------------------------------------------------------------------

// Waits behind the toast on screen, like the platform's own.
void ActivityOverlay::ShowToast(const std::string& text) {
    toasts.push_back(text);
    if (!toastShowing) UpdateToast(0.0f);
}

// The toast on screen.
std::string ActivityOverlay::ToastText() const {
    return toastShowing && toastText ? toastText->GetText() : std::string();
}

// Fade in, hold, fade out; then the next one.
void ActivityOverlay::UpdateToast(float seconds) {
    if (toastShowing) {
        toastAge += seconds;
        const float total = kToastFadeIn + kToastShown + kToastFadeOut;
        if (toastAge >= total) {
            toastShowing = false;
            toastObject->SetActive(false);
        } else {
            float alpha = 1.0f;
            if (toastAge < kToastFadeIn) alpha = toastAge / kToastFadeIn;
            else if (toastAge > kToastFadeIn + kToastShown) alpha = (total - toastAge) / kToastFadeOut;
            toastGroup->SetAlpha(alpha);
            return;
        }
    }
    if (toasts.empty()) return;
    toastText->SetText(toasts.front());
    toasts.pop_front();
    const float width = std::min(kToastMaxWidth, TextWidth(toastText.Get()) + 56.0f);
    static_cast<engine::RectTransform*>(toastObject->transform())->SetSizeDelta({width, kToastHeight});
    toastShowing = true;
    toastAge = 0.0f;
    toastGroup->SetAlpha(0.0f);
    toastObject->SetActive(true);
}

// ---- Dialogs -----------------------------------------------------------------------------------

// Waits behind the open dialog.
void ActivityOverlay::ShowDialog(Dialog dialog) {
    dialogs.push_back(std::move(dialog));
    OpenNextDialog();
}

// The next waiting dialog, when none is open.
void ActivityOverlay::OpenNextDialog() {
    if (dialogOpen || dialogs.empty()) return;
    current = std::move(dialogs.front());
    dialogs.pop_front();
    dialogOpen = true;
    LayOutDialog(current);
    dialogObject->SetActive(true);
}

// Title and message stacked from the top; the buttons in one row at the bottom, neutral on the
// left, negative and positive on the right.
void ActivityOverlay::LayOutDialog(const Dialog& dialog) {
    titleText->SetText(dialog.title);
    messageText->SetText(dialog.message);
    const float titleHeight = dialog.title.empty() ? 0.0f : std::max(36.0f, TextHeight(titleText.Get()));
    static_cast<engine::RectTransform*>(titleText->Owner()->transform())->SetSizeDelta({-2 * kCardPadding, titleHeight});
    const float messageTop = kCardPadding + titleHeight + (titleHeight > 0.0f ? 16.0f : 0.0f);
    const float messageHeight = dialog.message.empty() ? 0.0f : TextHeight(messageText.Get());
    auto* messageRect = static_cast<engine::RectTransform*>(messageText->Owner()->transform());
    messageRect->SetSizeDelta({-2 * kCardPadding, messageHeight});
    messageRect->SetAnchoredPosition({0, -messageTop});

    bool anyButton = false;
    float right = kCardWidth - kCardPadding + 12.0f;
    for (int slot : {0, 1, 2}) {
        const size_t index = static_cast<size_t>(slot);
        const bool shown = dialog.shown[index];
        buttonObjects[index]->SetActive(shown);
        if (!shown) continue;
        anyButton = true;
        const bool bold = slot == 0 && dialog.boldAccept;
        // Only the bold label is read as markup; every other text is shown as written.
        buttonTexts[index]->SetRichText(bold);
        buttonTexts[index]->SetText(bold ? "<b>" + dialog.labels[index] + "</b>" : dialog.labels[index]);
        const float width = std::max(96.0f, TextWidth(buttonTexts[index].Get()) + 36.0f);
        auto* rect = static_cast<engine::RectTransform*>(buttonObjects[index]->transform());
        rect->SetSizeDelta({width, kButtonHeight});
        float x = 0.0f;
        if (slot == 2) {
            x = kCardPadding - 12.0f;
        } else {
            right -= width;
            x = right;
            right -= kButtonGap;
        }
        rect->SetAnchoredPosition({x, kCardPadding - 12.0f});
    }
    const float buttons = anyButton ? kButtonHeight + 16.0f : 0.0f;
    const float height = messageTop + messageHeight + 24.0f + buttons + kCardPadding - 12.0f;
    static_cast<engine::RectTransform*>(cardObject->transform())->SetSizeDelta({kCardWidth, height});
}

// The answer runs after the dialog closed, so it may show the next one.
void ActivityOverlay::Press(int slot) {
    if (!dialogOpen || slot < 0 || slot > 2 || !current.shown[static_cast<size_t>(slot)]) return;
    std::function<void()> answer = current.answers[static_cast<size_t>(slot)];
    CloseDialog();
    if (answer) answer();
}

// Only a cancelable dialog goes without an answer.
bool ActivityOverlay::Cancel() {
    if (!dialogOpen || !current.cancelable) return false;
    CloseDialog();
    return true;
}

// Hides the card and opens the next waiting dialog.
void ActivityOverlay::CloseDialog() {
    dialogOpen = false;
    current = Dialog{};
    dialogObject->SetActive(false);
    OpenNextDialog();
}

// The scene's own event system serves the overlay's buttons as well.
void ActivityOverlay::YieldEventSystem() {
    engine::SceneObject* own = ownEventSystem.Get();
    if (own == nullptr) return;
    for (engine::EventSystem* events : engine::Object::FindObjectsOfType<engine::EventSystem>()) {
        if (events->Owner() == own || !events->IsActiveAndEnabled()) continue;
        engine::Object::Destroy(own);
        ownEventSystem = nullptr;
        return;
    }
}

// Escape cancels; the toast advances by real time.
void ActivityOverlay::OnUpdate() {
    YieldEventSystem();
    if (dialogOpen && engine::Input::KeyDown(engine::KeyCode::Escape)) {
        escapeFrame = engine::Time::FrameCount() + 1;
        Cancel();
    }
    UpdateToast(engine::Time::UnscaledDeltaTime());
}

}  // namespace nativeplugin
