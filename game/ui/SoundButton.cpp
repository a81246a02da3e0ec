// game/ui/SoundButton.cpp - the speaker button: its icon, its click and its place
#include "game/ui/SoundButton.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SoundSwitch.h"
#include "game/ui/UiTextures.h"

namespace Snowpaint {

namespace {

constexpr int kIconSize = 64;                                  // texels
constexpr int kSubsamples = 4;                                 // per side, for smooth edges
constexpr engine::Color kIconTint{0.17f, 0.21f, 0.28f, 1.0f};  // slate, as the undo icon

// Whether the icon point (x, y), in texels from the bottom left, is inked.
bool Inked(double x, double y, bool isOn) {
    const double cy = 32.0;
    const double dy = std::abs(y - cy);
    if (x >= 12 && x <= 23 && dy <= 8) return true;                           // magnet box
    if (x >= 23 && x <= 36 && dy <= 8 + (x - 23) * (11.0 / 13.0)) return true; // cone
    if (isOn) {
        const double r = std::hypot(x - 34, y - cy);
        const double angle = std::atan2(y - cy, x - 34);
        const bool inFront = std::abs(angle) < 0.9;
        return inFront && ((r >= 10 && r <= 14) || (r >= 18.5 && r <= 22.5));
    }
    const double u = x - 48, v = y - cy;                                      // a cross
    if (std::abs(u) > 10.5 || std::abs(v) > 10.5) return false;
    return std::abs(u - v) <= 3.4 || std::abs(u + v) <= 3.4;
}

// Paints the icon with subsampled coverage as alpha.
std::unique_ptr<engine::Texture2D> PaintIcon(bool isOn) {
    auto texture = std::make_unique<engine::Texture2D>(kIconSize, kIconSize, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSubsamples; ++sy)
                for (int sx = 0; sx < kSubsamples; ++sx)
                    hits += Inked(x + (sx + 0.5) / kSubsamples, y + (sy + 0.5) / kSubsamples, isOn);
            const float alpha = static_cast<float>(hits) / (kSubsamples * kSubsamples);
            texture->SetPixel(x, y, engine::Color(1.0f, 1.0f, 1.0f, alpha));
        }
    }
    texture->Apply(false);
    return texture;
}

}  // namespace

// ---- Icon --------------------------------------------------------------------------------------

// Both icons live for the rest of the program.
engine::Texture2D* SoundButton::IconTexture(bool isOn) {
    static std::unique_ptr<engine::Texture2D> on = PaintIcon(true);
    static std::unique_ptr<engine::Texture2D> off = PaintIcon(false);
    return isOn ? on.get() : off.get();
}

// ---- Hooks -------------------------------------------------------------------------------------

// Listens to the click and to the switch, and shows its state now.
void SoundButton::OnCreate() {
    if (button) button->onClick += runtime::Bind(this, &SoundButton::Clicked);
    SoundSwitch::OnChanged += runtime::Bind(this, &SoundButton::ShowState);
    subscribed = true;
    ShowState(SoundSwitch::IsOn());
}

// Stops listening.
void SoundButton::OnDestroy() {
    if (!subscribed) return;
    if (button) button->onClick -= runtime::Bind(this, &SoundButton::Clicked);
    SoundSwitch::OnChanged -= runtime::Bind(this, &SoundButton::ShowState);
    subscribed = false;
}

// ---- State -------------------------------------------------------------------------------------

// Each click flips the switch.
void SoundButton::Clicked() { SoundSwitch::Toggle(); }

// The icon of the state.
void SoundButton::ShowState(bool isOn) {
    showsOn = isOn;
    if (icon) icon->SetTexture(IconTexture(isOn));
}

// ---- Building ----------------------------------------------------------------------------------

// A white round button (as undo, a little smaller, centred level with it) with the slate speaker.
SoundButton* BuildSoundButton(engine::Transform* panelRoot) {
    auto pinned = [](const char* name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 position,
                     engine::Vector2 size) {
        engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>(name, parent);
        auto* rect = static_cast<engine::RectTransform*>(object->transform());
        rect->SetAnchors(anchor, anchor);
        rect->SetPivot(anchor);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return object;
    };
    engine::SceneObject* object = pinned("SoundButton", panelRoot, {1.0f, 1.0f}, {-32, -32}, {96, 96});
    object->SetActive(false);
    auto* background = object->AddComponent<engine::Image>();
    background->SetSprite(UiTextures::Sprite("button_round"));
    background->SetColor(engine::Color::white());
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(background);

    engine::SceneObject* iconObject = pinned("Icon", object->transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto* icon = iconObject->AddComponent<engine::Image>();
    icon->SetColor(kIconTint);
    icon->SetRaycastTarget(false);

    auto* speaker = object->AddComponent<SoundButton>();
    speaker->button = button;
    speaker->icon = icon;
    object->SetActive(true);
    return speaker;
}

}  // namespace Snowpaint
