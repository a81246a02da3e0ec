// engine/ui/Text.h - a text label drawn with a TrueType font
//
// The label lays its text out in its rectangle (TextLayout.h) at FontSize canvas units,
// rendered at FontSize x canvas scale pixels so glyphs stay sharp on every screen. Rich text
// (<b>, <color=#RRGGBB>, <size=N>) is on by default. The layout is cached and redone only when
// the text, a setting, the rectangle's pixel size or the canvas scale changes.
// A Shadow or Outline component on the same object draws the glyphs once more (or four times)
// in its colour, offset, under the label: white text with a soft dark edge reads on snow.
// Effects that all share one colour (any alpha) are merged into one coverage mask, built when
// the layout or an effect changes and drawn in one pass each frame; compositing layers of one
// colour that way gives the same picture (a group fade scales the merged edge as a whole).
// Input fields draw their caret through SetCaret.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text : public CopyableComponent<Text, Graphic> {
public:
    Text();

    // ---- Content and style -----------------------------------------------------------------
    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);
    engine::Font* GetFont() const { return font; }             // Font::Default() at creation (null if missing)
    void SetFont(engine::Font* value);
    int FontSize() const { return fontSize; }                   // canvas units, 14 by default
    void SetFontSize(int value);                                // at least 1
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    bool WordWrap() const { return wordWrap; }
    void SetWordWrap(bool value);
    bool RichText() const { return richText; }
    void SetRichText(bool value);
    bool Kerning() const { return kerning; }
    void SetKerning(bool value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    bool BestFit() const { return bestFit; }
    void SetBestFit(bool value);
    int MinSize() const { return minSize; }                     // best-fit range, canvas units
    int MaxSize() const { return maxSize; }
    void SetBestFitRange(int min, int max);

    // ---- Caret (input fields) --------------------------------------------------------------
    // Draws a caret before visible character index (-1: none) in colour.
    void SetCaret(int index, engine::Color caretColor = engine::Color::white());
    int CaretIndex() const { return caretIndex; }

    // ---- Layout and drawing ----------------------------------------------------------------
    // The layout for the current rectangle at a canvas scale (cached).
    const TextLayoutResult& Layout(float scale);
    void Draw(UiRenderer& renderer, const GraphicDrawContext& context) override;

private:
    void Invalidate() { layoutValid = false; }

    std::string text;
    engine::Font* font = nullptr;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    bool richText = true;
    bool kerning = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    int caretIndex = -1;
    engine::Color caretColor = engine::Color::white();

    // One effect pass as drawn: pixel offset and alpha (an outline gives four passes).
    struct EffectPass {
        int dx = 0, dy = 0;
        float alpha = 0.0f;
        bool operator==(const EffectPass&) const = default;
    };
    // Draws same-coloured effect passes as one cached mask; false when they differ in colour.
    bool DrawMergedEffects(UiRenderer& renderer, int originX, int originY, float scale, float alpha);

    TextLayoutResult layout;                    // cache
    bool layoutValid = false;
    float layoutScale = 0.0f;
    Vector2 layoutBox;
    unsigned layoutGeneration = 0;              // counts layouts made

    std::vector<EffectPass> effectPasses;       // what the merged mask was built from
    std::vector<EffectPass> scratchPasses;      // this frame's passes (kept to reuse its memory)
    unsigned effectGeneration = ~0u;            // the layout it was built for
    // Merged coverage, rows top first: replaced when rebuilt, never changed, since a recording
    // renderer may still hold the last one.
    std::shared_ptr<const std::vector<uint8_t>> effectMask;
    int effectLeft = 0, effectTop = 0;          // its top-left pixel relative to the origin
    int effectWidth = 0, effectHeight = 0;
};

// A copy of the label's glyphs under it, in effectColor, moved by effectDistance (canvas units,
// y up). Outline draws four copies, at (±x, ±y).
class Shadow : public CopyableComponent<Shadow> {
public:
    engine::Color EffectColor() const { return effectColor; }      // half-transparent black
    void SetEffectColor(engine::Color value) { effectColor = value; }
    Vector2 EffectDistance() const { return effectDistance; }      // (1, -1) by default
    void SetEffectDistance(Vector2 value) { effectDistance = value; }
    bool IsOutline() const { return outline; }

protected:
    bool outline = false;

private:
    engine::Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};
};

class Outline : public CopyableComponent<Outline, Shadow> {
public:
    Outline() { outline = true; }
};

}  // namespace engine
