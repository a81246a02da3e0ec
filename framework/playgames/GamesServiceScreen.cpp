// framework/playgames/GamesServiceScreen.cpp - layout, drawing and scrolling of the list screen

#include "framework/playgames/GamesServiceScreen.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Color;
using engine::GuiStyle;
using engine::ImmediateGui;
using engine::Rect;
using engine::TextAnchor;

// ---- Palette -----------------------------------------------------------------------------------
constexpr Color kShade{0.04f, 0.06f, 0.10f, 0.72f};        // over the game
constexpr Color kCard{0.13f, 0.17f, 0.24f, 1.0f};          // the card
constexpr Color kRow{0.19f, 0.24f, 0.33f, 1.0f};           // a row
constexpr Color kMarkedRow{0.22f, 0.46f, 0.34f, 1.0f};     // unlocked, own score
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDetail{0.80f, 0.85f, 0.92f, 1.0f};
constexpr Color kDimmedText{0.58f, 0.62f, 0.70f, 1.0f};
constexpr Color kBadge{1.0f, 0.84f, 0.30f, 1.0f};           // points and scores
constexpr Color kButton{0.30f, 0.74f, 0.46f, 1.0f};
constexpr Color kButtonHover{0.36f, 0.80f, 0.52f, 1.0f};
constexpr Color kButtonDown{0.24f, 0.62f, 0.38f, 1.0f};

GamesServiceScreen* openScreen = nullptr;   // the screen on display (main thread)

// Puts the skin back as it was when the scope ends, whatever was changed inside.
class ScopedSkin {
public:
    ScopedSkin() : saved(ImmediateGui::Skin()) {}
    ~ScopedSkin() { ImmediateGui::Skin() = saved; }

private:
    engine::GuiSkin saved;
};

// A label of one look.
void Label(const Rect& area, const std::string& text, int fontSize, Color color, TextAnchor alignment) {
    GuiStyle& style = ImmediateGui::Skin().label;
    style.fontSize = fontSize;
    style.textColor = color;
    style.alignment = alignment;
    style.wordWrap = false;
    ImmediateGui::Label(area, text);
}

// A plain filled rectangle.
void Fill(const Rect& area, Color color) {
    GuiStyle& box = ImmediateGui::Skin().box;
    box.normal = box.hover = box.active = color;
    ImmediateGui::Box(area);
}

// A button of the screen's look.
bool Button(const Rect& area, const std::string& text, int fontSize) {
    GuiStyle& style = ImmediateGui::Skin().button;
    style.fontSize = fontSize;
    style.textColor = kText;
    style.normal = kButton;
    style.hover = kButtonHover;
    style.active = kButtonDown;
    return ImmediateGui::Button(area, text);
}

}  // namespace

// ---- Opening and closing ------------------------------------------------------------------------

// Makes the screen's object; an open screen goes first.
GamesServiceScreen* GamesServiceScreen::Open(const std::string& title, std::vector<Row> rows, const std::string& emptyText) {
    if (openScreen != nullptr) openScreen->Close();
    engine::UiSystem::Install();   // the GUI pass, also when the game has no canvas
    engine::SceneObject* object = engine::SceneObject::Create(kObjectName);
    auto* screen = object->AddComponent<GamesServiceScreen>();
    screen->title = title;
    screen->rows = std::move(rows);
    screen->emptyText = emptyText;
    openScreen = screen;
    return screen;
}

// The screen on display.
GamesServiceScreen* GamesServiceScreen::Current() { return openScreen; }

// Removes the screen at the end of the frame; it draws no more.
void GamesServiceScreen::Close() {
    if (openScreen == this) openScreen = nullptr;
    engine::Object::Destroy(Owner());
}

// Forgets the screen however it went.
void GamesServiceScreen::OnDestroy() {
    if (openScreen == this) openScreen = nullptr;
}

// ---- Scrolling ----------------------------------------------------------------------------------

// Moves the first row, never past the last screenful.
void GamesServiceScreen::ScrollBy(int delta) {
    const int last = std::max(0, static_cast<int>(rows.size()) - VisibleRowCount());
    firstRow = std::clamp(firstRow + delta, 0, last);
}

// Whole rows that fit the list area, at least one.
int GamesServiceScreen::VisibleRowCount() const {
    return std::max(1, static_cast<int>(ListRect().height / RowHeight()));
}

// The wheel over the card and the arrow keys scroll.
void GamesServiceScreen::OnUpdate() {
    if (openScreen != this) return;
    const engine::Vector2 wheel = engine::Input::ScrollDelta();
    if (wheel.y != 0.0f) ScrollBy(wheel.y > 0.0f ? -1 : 1);
    if (engine::Input::KeyDown(engine::KeyCode::UpArrow)) ScrollBy(-1);
    if (engine::Input::KeyDown(engine::KeyCode::DownArrow)) ScrollBy(1);
}

// ---- Layout -------------------------------------------------------------------------------------

// A unit that follows the view's size, so the card reads alike on wide and tall screens.
float GamesServiceScreen::Unit() const {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    return std::max(8.0f, std::min(w / 38.0f, h / 40.0f));
}

// A card centred on the view, at most 36 units wide, leaving a margin.
Rect GamesServiceScreen::CardRect() const {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const float margin = Unit() * 2.0f;
    const float width = std::min(w - 2.0f * margin, Unit() * 36.0f);
    return Rect((w - width) / 2.0f, margin, width, h - 2.0f * margin);
}

// At the card's top right.
Rect GamesServiceScreen::CloseButtonRect() const {
    const Rect card = CardRect();
    const float u = Unit();
    return Rect(card.x + card.width - u * 7.5f, card.y + u, u * 6.5f, u * 2.8f);
}

// Below the title; left of the scroll buttons when the rows do not all fit.
Rect GamesServiceScreen::ListRect() const {
    const Rect card = CardRect();
    const float u = Unit();
    const float height = card.height - u * 6.0f;
    const bool scrollable = static_cast<float>(rows.size()) * RowHeight() > height;
    return Rect(card.x + u, card.y + u * 5.0f, card.width - u * (scrollable ? 6.0f : 2.0f), height);
}

// At the card's right edge, level with the list's top.
Rect GamesServiceScreen::UpButtonRect() const {
    const Rect card = CardRect();
    const Rect list = ListRect();
    const float u = Unit();
    return Rect(card.x + card.width - u * 4.4f, list.y, u * 3.4f, u * 3.4f);
}

// At the card's right edge, level with the list's bottom.
Rect GamesServiceScreen::DownButtonRect() const {
    const Rect card = CardRect();
    const Rect list = ListRect();
    const float u = Unit();
    return Rect(card.x + card.width - u * 4.4f, list.y + list.height - u * 3.4f, u * 3.4f, u * 3.4f);
}

// ---- Drawing ------------------------------------------------------------------------------------

// One row: a band, the title over the detail, the badge on the right.
void GamesServiceScreen::DrawRow(const Row& row, const Rect& area) const {
    const float u = Unit();
    Fill(area, row.marked ? kMarkedRow : kRow);
    const int titleSize = static_cast<int>(u * 1.25f);
    const int detailSize = static_cast<int>(u * 0.95f);
    const float textWidth = area.width - u * 8.0f;
    Label(Rect(area.x + u, area.y + u * 0.35f, textWidth, u * 1.6f), row.title, titleSize,
          row.dimmed ? kDimmedText : kText, TextAnchor::UpperLeft);
    Label(Rect(area.x + u, area.y + u * 1.75f, textWidth, u * 1.3f), row.detail, detailSize,
          row.dimmed ? kDimmedText : kDetail, TextAnchor::UpperLeft);
    Label(Rect(area.x + area.width - u * 7.0f, area.y, u * 6.2f, area.height), row.badge, titleSize,
          row.dimmed ? kDimmedText : kBadge, TextAnchor::MiddleRight);
}

// The shade, the card, the title, the visible rows, the scroll buttons and the close button.
void GamesServiceScreen::OnGui() {
    if (openScreen != this) return;
    ScopedSkin skin;
    const float u = Unit();
    Fill(Rect(0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())), kShade);
    const Rect card = CardRect();
    Fill(card, kCard);
    Label(Rect(card.x + u, card.y + u, card.width - u * 9.0f, u * 2.8f), title, static_cast<int>(u * 1.8f), kText,
          TextAnchor::MiddleLeft);

    const Rect list = ListRect();
    if (rows.empty()) {
        Label(Rect(list.x, list.y + u, list.width, u * 2.0f), emptyText, static_cast<int>(u * 1.2f), kDetail,
              TextAnchor::MiddleCenter);
    }
    const int visible = VisibleRowCount();
    const float gap = u * 0.3f;
    for (int i = 0; i < visible && firstRow + i < static_cast<int>(rows.size()); ++i) {
        const Rect area(list.x, list.y + i * RowHeight(), list.width, RowHeight() - gap);
        DrawRow(rows[static_cast<size_t>(firstRow + i)], area);
    }

    const bool scrollable = static_cast<int>(rows.size()) > visible;
    if (scrollable) {
        const int buttonFont = static_cast<int>(u * 1.0f);
        if (Button(UpButtonRect(), "Up", buttonFont)) ScrollBy(-visible);
        if (Button(DownButtonRect(), "Down", buttonFont)) ScrollBy(visible);
        // The thumb shows where the visible rows sit in the whole list.
        const Rect track(UpButtonRect().x + u * 1.3f, UpButtonRect().y + UpButtonRect().height + u * 0.4f, u * 0.8f,
                         DownButtonRect().y - UpButtonRect().y - UpButtonRect().height - u * 0.8f);
        Fill(track, kRow);
        const float share = static_cast<float>(visible) / static_cast<float>(rows.size());
        const float start = static_cast<float>(firstRow) / static_cast<float>(rows.size());
        Fill(Rect(track.x, track.y + track.height * start, track.width, std::max(u, track.height * share)), kDetail);
    }
    if (Button(CloseButtonRect(), kCloseText, static_cast<int>(u * 1.2f))) Close();
}
