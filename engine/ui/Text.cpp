// engine/ui/Text.cpp - text labels: cached layout, glyph drawing, shadow and outline
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorReport.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

// A label in the default font.
Text::Text() {
    try {
        font = Font::Default();
    } catch (const std::exception& error) {
        ReportError(std::string("Text: no default font: ") + error.what());
    }
}

// ---- Content and style -----------------------------------------------------------------------

void Text::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    Invalidate();
}

void Text::SetFont(engine::Font* value) {
    font = value;
    Invalidate();
}

void Text::SetFontSize(int value) {
    fontSize = std::max(1, value);
    Invalidate();
}

void Text::SetAlignment(TextAnchor value) {
    alignment = value;
    Invalidate();
}

void Text::SetWordWrap(bool value) {
    wordWrap = value;
    Invalidate();
}

void Text::SetRichText(bool value) {
    richText = value;
    Invalidate();
}

void Text::SetKerning(bool value) {
    kerning = value;
    Invalidate();
}

void Text::SetLineSpacing(float value) {
    lineSpacing = value > 0.0f ? value : 1.0f;
    Invalidate();
}

void Text::SetBestFit(bool value) {
    bestFit = value;
    Invalidate();
}

// Best-fit bounds, kept ordered and at least 1.
void Text::SetBestFitRange(int min, int max) {
    minSize = std::max(1, min);
    maxSize = std::max(minSize, max);
    Invalidate();
}

// Where the input caret goes.
void Text::SetCaret(int index, engine::Color color) {
    caretIndex = index;
    caretColor = color;
}

// ---- Layout and drawing ----------------------------------------------------------------------

// Lays out again when something it depends on changed.
const TextLayoutResult& Text::Layout(float scale) {
    const RectTransform* rect = GetRectTransform();
    const Vector2 box = rect ? rect->Size() * scale : Vector2();
    if (layoutValid && layoutScale == scale && layoutBox == box) return layout;
    TextSettings settings;
    settings.font = font;  // null lays out nothing
    settings.fontSize = static_cast<float>(fontSize) * scale;
    settings.sizeScale = scale;
    settings.color = engine::Color::white();
    settings.alignment = alignment;
    settings.wordWrap = wordWrap;
    settings.richText = richText;
    settings.kerning = kerning;
    settings.lineSpacing = lineSpacing;
    settings.bestFit = bestFit;
    settings.minSize = static_cast<float>(minSize) * scale;
    settings.maxSize = static_cast<float>(maxSize) * scale;
    settings.width = box.x;
    settings.height = box.y;
    layout = LayoutText(text, settings);
    layoutValid = true;
    layoutScale = scale;
    layoutBox = box;
    return layout;
}

// Effects first, then the label, then the caret.
void Text::Draw(UiRenderer& renderer, const GraphicDrawContext& context) {
    if (font == nullptr) return;
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    Layout(context.scale);
    const Rect screen = rect->WorldRect();
    const int originX = static_cast<int>(std::lround(screen.x));
    const int originY = static_cast<int>(std::lround(screen.y));
    const engine::Color tint = DrawColor(context.alpha);
    for (const Shadow* effect : Owner()->GetComponents<Shadow>()) {
        if (!effect->Enabled()) continue;
        engine::Color shade = effect->EffectColor();
        shade.a *= tint.a;
        const int dx = static_cast<int>(std::lround(effect->EffectDistance().x * context.scale));
        const int dy = static_cast<int>(std::lround(effect->EffectDistance().y * context.scale));
        if (effect->IsOutline()) {
            DrawTextLayout(renderer, layout, originX + dx, originY + dy, tint, &shade);
            DrawTextLayout(renderer, layout, originX - dx, originY + dy, tint, &shade);
            DrawTextLayout(renderer, layout, originX + dx, originY - dy, tint, &shade);
            DrawTextLayout(renderer, layout, originX - dx, originY - dy, tint, &shade);
        } else {
            DrawTextLayout(renderer, layout, originX + dx, originY + dy, tint, &shade);
        }
    }
    DrawTextLayout(renderer, layout, originX, originY, tint);
    if (caretIndex >= 0 && !layout.carets.empty()) {
        const size_t index = std::min(static_cast<size_t>(caretIndex), layout.carets.size() - 1);
        const Vector2 at = layout.carets[index];
        const float width = std::max(1.0f, std::round(context.scale * 2.0f));
        engine::Color color = caretColor;
        color.a *= context.alpha;
        renderer.FillRect(Rect(screen.x + at.x, screen.y + at.y, width, layout.caretHeight), color);
    }
}

}  // namespace engine
