// engine/ui/Text.cpp - text labels: cached layout, glyph drawing, shadow and outline
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ErrorReport.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

// A label in the default font.
Text::Text() {
    // A failed font load must not stop the label from being created. The error is reported, font
    // stays null, and Draw then returns early until SetFont supplies one.
    try {
        font = Font::Default();
    } catch (const std::exception& error) {
        ReportError(std::string("Text: no default font: ") + error.what());
    }
}

// ---- Content and style -----------------------------------------------------------------------

void Text::SetText(const std::string& value) {
    // Equal text returns before Invalidate, so setting the same string each frame keeps the cached
    // layout and effect mask.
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
    // Zero, negative and NaN values all fail the comparison and fall back to normal spacing.
    lineSpacing = value > 0.0f ? value : 1.0f;
    Invalidate();
}

void Text::SetBestFit(bool value) {
    bestFit = value;
    Invalidate();
}

// Best-fit bounds, kept ordered and at least 1.
void Text::SetBestFitRange(int min, int max) {
    // The minimum is fixed first because the maximum is clamped against it: (0, -5) becomes 1..1
    // and (20, 10) becomes 20..20.
    minSize = std::max(1, min);
    maxSize = std::max(minSize, max);
    Invalidate();
}

// Where the input caret goes.
void Text::SetCaret(int index, engine::Color color) {
    // No Invalidate is needed: the layout holds a caret position for each index, and Draw looks
    // this one up and clamps it if it is past the end.
    caretIndex = index;
    caretColor = color;
}

// ---- Layout and drawing ----------------------------------------------------------------------

// Lays out again when something it depends on changed.
const TextLayoutResult& Text::Layout(float scale) {
    const RectTransform* rect = GetRectTransform();
    const Vector2 box = rect ? rect->Size() * scale : Vector2();
    // Only the scale and the pixel box are compared here; a change to any other input has to clear
    // layoutValid through Invalidate. The returned reference is to the member, so the next
    // relayout overwrites what a caller holds.
    if (layoutValid && layoutScale == scale && layoutBox == box) return layout;
    TextSettings settings;
    settings.font = font;  // null lays out nothing
    settings.fontSize = static_cast<float>(fontSize) * scale;
    settings.sizeScale = scale;
    // Laid out in white because Draw multiplies the label's tint in later. A colour change or fade
    // therefore needs no new layout, and a colour tag is multiplied by the tint too.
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
    // DrawMergedEffects compares this count with the one its mask was built for. The first layout
    // makes it 1, while effectGeneration starts at ~0u, so the first comparison differs.
    ++layoutGeneration;
    layoutScale = scale;
    layoutBox = box;
    return layout;
}

// The enabled effects' passes, merged over each other into one mask (same colour: "over" of
// coverage a and b is a + b - a * b), rebuilt only when the layout or the passes change.
bool Text::DrawMergedEffects(UiRenderer& renderer, int originX, int originY, float scale, float alpha) {
    std::vector<EffectPass>& passes = scratchPasses;
    passes.clear();
    engine::Color shared;
    // The first enabled effect sets the shared colour. Only red, green and blue have to match,
    // since alpha travels in each pass. Once a colour differs, the remaining effects are skipped.
    bool first = true, mixed = false;
    Owner()->ForEachComponent<Shadow>([&](const Shadow& effect) {
        if (mixed || !effect.Enabled()) return;
        const engine::Color shade = effect.EffectColor();
        if (first) shared = shade;
        else if (shade.r != shared.r || shade.g != shared.g || shade.b != shared.b) mixed = true;
        first = false;
        if (mixed) return;
        // Offsets become whole pixels, halves rounding away from zero: a distance of 1 at scale
        // 1.5 gives 2, and -1 gives -2. Draw rounds the same way, so both drawing paths place
        // effects alike.
        const int dx = static_cast<int>(std::lround(effect.EffectDistance().x * scale));
        const int dy = static_cast<int>(std::lround(effect.EffectDistance().y * scale));
        if (effect.IsOutline()) {
            for (const auto& [sx, sy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}})
                passes.push_back({sx * dx, sy * dy, shade.a});
        } else {
            passes.push_back({dx, dy, shade.a});
        }
    });
    // Returns before the cached mask is touched and leaves the effects to Draw, which then draws
    // them one by one.
    if (mixed) return false;
    // Having no enabled effects counts as handled, so Draw skips its own loop.
    if (passes.empty()) return true;
    // The shared colour and the fade are not part of this test because they are applied when the
    // mask is drawn. An effect's own alpha is baked into the mask, so changing it rebuilds.
    if (passes != effectPasses || effectGeneration != layoutGeneration) {
        effectPasses = passes;
        effectGeneration = layoutGeneration;
        effectMask.reset();
        // A zero size is also the cached answer for a layout without glyphs: the draw below is
        // skipped and nothing is rebuilt next frame.
        effectWidth = effectHeight = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
        bool any = false;
        for (const EffectPass& pass : passes)
            for (const PlacedGlyph& placed : layout.glyphs) {
                const int x0 = placed.x + pass.dx, x1 = x0 + placed.glyph->width;
                // With y up, y0 is the glyph's top pixel row and y1 the row just below its last.
                // Top 12, height 10 and dy -1 give y0 = 10 and y1 = 0, so ten rows.
                const int y0 = placed.top - 1 + pass.dy, y1 = y0 - placed.glyph->height;  // top, below bottom
                // The first glyph seeds the bounds; starting from zero would stretch the mask to
                // the origin.
                if (!any) { left = x0; right = x1; top = y0; bottom = y1; any = true; }
                left = std::min(left, x0); right = std::max(right, x1);
                top = std::max(top, y0); bottom = std::min(bottom, y1);
            }
        if (any && right > left && top > bottom) {
            effectLeft = left;
            effectTop = top;
            effectWidth = right - left;
            effectHeight = top - bottom;
            std::vector<float> cover(static_cast<size_t>(effectWidth) * effectHeight, 0.0f);
            for (const EffectPass& pass : passes)
                for (const PlacedGlyph& placed : layout.glyphs) {
                    const GlyphInfo& glyph = *placed.glyph;
                    const uint8_t* mask =
                        placed.atlas->Pixels() + static_cast<size_t>(glyph.atlasY) * GlyphAtlas::kWidth + glyph.atlasX;
                    const int column = placed.x + pass.dx - left;
                    // Rows count downwards from the mask's top, so the highest glyph gets row 0.
                    // The bounds above cover each shifted glyph, which keeps these indices inside
                    // cover.
                    const int row = top - (placed.top - 1 + pass.dy);
                    for (int j = 0; j < glyph.height; ++j) {
                        float* out = &cover[static_cast<size_t>(row + j) * effectWidth + column];
                        const uint8_t* in = mask + static_cast<size_t>(j) * GlyphAtlas::kWidth;
                        for (int i = 0; i < glyph.width; ++i) {
                            const float a = pass.alpha * (static_cast<float>(in[i]) / 255.0f);
                            // Overlapping coverage saturates instead of adding up: 0.5 over 0.5
                            // gives 0.75. The order of passes does not affect the sum.
                            out[i] = out[i] + a - out[i] * a;
                        }
                    }
                }
            auto merged = std::make_shared<std::vector<uint8_t>>(cover.size());
            for (size_t k = 0; k < cover.size(); ++k)
                (*merged)[k] = static_cast<uint8_t>(std::lround(std::clamp(cover[k], 0.0f, 1.0f) * 255.0f));
            effectMask = std::move(merged);
        }
    }
    if (effectWidth > 0 && effectHeight > 0) {
        engine::Color shade = shared;
        // The mask already contains each effect's alpha, so only the label's alpha is applied
        // here.
        shade.a = alpha;
        renderer.DrawSharedCoverage(originX + effectLeft, originY + effectTop, effectMask, effectWidth, effectHeight,
                                    shade);
    }
    return true;
}

// Effects first, then the label, then the caret.
void Text::Draw(UiRenderer& renderer, const GraphicDrawContext& context) {
    if (font == nullptr) return;
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    // Must run before the effects and the glyphs, which read the layout member and its generation
    // directly.
    Layout(context.scale);
    const Rect screen = rect->WorldRect();
    const int originX = static_cast<int>(std::lround(screen.x));
    const int originY = static_cast<int>(std::lround(screen.y));
    const engine::Color tint = DrawColor(context.alpha);
    if (!DrawMergedEffects(renderer, originX, originY, context.scale, tint.a)) {
        Owner()->ForEachComponent<Shadow>([&](const Shadow& effect) {
            if (!effect.Enabled()) return;
            engine::Color shade = effect.EffectColor();
            shade.a *= tint.a;
            const int dx = static_cast<int>(std::lround(effect.EffectDistance().x * context.scale));
            const int dy = static_cast<int>(std::lround(effect.EffectDistance().y * context.scale));
            if (effect.IsOutline()) {
                // Passing shade as the override replaces the glyphs' own colours, so coloured rich
                // text still casts a shadow of one colour.
                DrawTextLayout(renderer, layout, originX + dx, originY + dy, tint, &shade);
                DrawTextLayout(renderer, layout, originX - dx, originY + dy, tint, &shade);
                DrawTextLayout(renderer, layout, originX + dx, originY - dy, tint, &shade);
                DrawTextLayout(renderer, layout, originX - dx, originY - dy, tint, &shade);
            } else {
                DrawTextLayout(renderer, layout, originX + dx, originY + dy, tint, &shade);
            }
        });
    }
    DrawTextLayout(renderer, layout, originX, originY, tint);
    if (caretIndex >= 0 && !layout.carets.empty()) {
        // An index past the end shows the caret after the last character: 99 with six positions
        // becomes 5.
        const size_t index = std::min(static_cast<size_t>(caretIndex), layout.carets.size() - 1);
        const Vector2 at = layout.carets[index];
        // Two canvas units wide but at least one pixel: scale 1.5 gives 3, scale 0.2 gives 1.
        const float width = std::max(1.0f, std::round(context.scale * 2.0f));
        engine::Color color = caretColor;
        color.a *= context.alpha;
        renderer.FillRect(Rect(screen.x + at.x, screen.y + at.y, width, layout.caretHeight), color);
    }
}

}  // namespace engine
