// engine/ui/ImmediateGui.cpp - buttons, labels and boxes drawn and answered in one call
#include "engine/ui/ImmediateGui.h"

#include <cmath>

#include "engine/core/ErrorReport.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The rectangle a press landed in, kept until the release (y-up pixels).
struct PressMemory {
    bool active = false;
    Rect rect;
    uint64_t frame = 0;
};

PressMemory press;

// Remembers presses of this frame, forgets them after a release.
void TrackPress(const Rect& rect, bool inside) {
    if (Input::PointerPressed() && inside && !(press.active && press.frame == Time::FrameCount())) {
        press.active = true;
        press.rect = rect;
        press.frame = Time::FrameCount();
    }
}

}  // namespace

// The one skin.
GuiSkin& ImmediateGui::Skin() {
    static GuiSkin skin;
    return skin;
}

// Pass bracketing: the target to draw into.
void ImmediateGui::BeginPass(PixelTarget target) {
    inPass = true;
    renderer.SetTarget(target);
}

// Ends the pass; a release forgets the pressed control.
void ImmediateGui::EndPass() {
    inPass = false;
    renderer.SetTarget(PixelTarget{});
    if (!Input::PointerHeld()) press.active = false;
}

// The height that y-down coordinates are measured against.
float ImmediateGui::ScreenHeight() {
    if (inPass && renderer.Target().IsValid()) return static_cast<float>(renderer.Target().height);
    return static_cast<float>(Screen::Height());
}

// Flips a y-down rectangle.
Rect ImmediateGui::ToScreenSpace(const Rect& guiRect, float screenHeight) {
    return {guiRect.x, screenHeight - guiRect.y - guiRect.height, guiRect.width, guiRect.height};
}

// A clicked-this-frame button.
bool ImmediateGui::Button(const Rect& screenRect, const std::string& text) {
    UiSystem::Install();
    const Rect rect = ToScreenSpace(screenRect, ScreenHeight());
    const Vector2 pointer = Input::PointerPosition();
    const bool inside = rect.Contains(pointer);
    TrackPress(rect, inside);
    const bool mine = press.active && press.rect == rect;
    const bool clicked = mine && Input::PointerReleased() && inside;
    if (clicked) press.active = false;
    const GuiStyle& style = Skin().button;
    if (inPass && renderer.Target().IsValid()) {
        const bool held = mine && Input::PointerHeld() && inside;
        renderer.FillRect(rect, held ? style.active : (inside ? style.hover : style.normal));
        DrawText(rect, text, style);
    }
    return clicked;
}

// Text only.
void ImmediateGui::Label(const Rect& screenRect, const std::string& text) {
    if (!inPass || !renderer.Target().IsValid()) return;
    DrawText(ToScreenSpace(screenRect, ScreenHeight()), text, Skin().label);
}

// A panel.
void ImmediateGui::Box(const Rect& screenRect, const std::string& text) {
    if (!inPass || !renderer.Target().IsValid()) return;
    const Rect rect = ToScreenSpace(screenRect, ScreenHeight());
    renderer.FillRect(rect, Skin().box.normal);
    if (!text.empty()) DrawText(rect, text, Skin().box);
}

// Lays the text out in the area and draws it.
void ImmediateGui::DrawText(const Rect& area, const std::string& text, const GuiStyle& style) {
    if (text.empty()) return;
    Font* font = Skin().font;
    if (font == nullptr) {
        try {
            font = Font::Default();
        } catch (const std::exception& error) {
            ReportError(std::string("ImmediateGui: no font: ") + error.what());
            return;
        }
    }
    TextSettings settings;
    settings.font = font;
    settings.fontSize = static_cast<float>(style.fontSize > 0 ? style.fontSize : 14);
    settings.alignment = style.alignment;
    settings.wordWrap = style.wordWrap;
    settings.richText = true;
    settings.width = area.width;
    settings.height = area.height;
    const TextLayoutResult layout = LayoutText(text, settings);
    renderer.SetClip(area);
    DrawTextLayout(renderer, layout, static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                   style.textColor);
    renderer.ResetClip();
}

}  // namespace engine
