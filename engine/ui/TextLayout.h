// engine/ui/TextLayout.h - lines, wrapping, alignment and rich-text runs of a label
//
// LayoutText turns a UTF-8 string into glyphs placed in a box of width x height pixels whose
// origin is its bottom-left corner (y up). Rich text understands <b>...</b> (the font's bold
// variant), <color=#RRGGBB> or <color=#RRGGBBAA>...</color> and <size=N>...</size> (N in the
// same units as the base size, times sizeScale); anything else that looks like a tag is shown
// as written, and a closing tag without its opening one is dropped. Lines break at '\n' and,
// with word wrap, at the last space that keeps the line inside the width (a word longer than
// the width is cut between characters). Best fit picks the largest whole size in
// [minSize, maxSize] whose text fits the box (tag sizes shrink in proportion).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Font;
class GlyphAtlas;
class UiRenderer;
struct GlyphInfo;

// Where text sits in its box.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    Font* font = nullptr;               // required
    float fontSize = 14.0f;             // pixels
    float sizeScale = 1.0f;             // pixels per unit of <size=N>
    Color color = Color::white();       // colour outside <color> tags
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    bool richText = true;
    bool kerning = true;
    float lineSpacing = 1.0f;           // times the font's line height
    bool bestFit = false;
    float minSize = 10.0f;              // best-fit range, pixels
    float maxSize = 40.0f;
    float width = 0.0f;                 // box, pixels
    float height = 0.0f;
};

// A glyph in the box: its coverage's top-left pixel at (x, top).
struct PlacedGlyph {
    const GlyphAtlas* atlas = nullptr;
    const GlyphInfo* glyph = nullptr;
    int x = 0;
    int top = 0;
    Color color;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;    // in reading order, blanks left out
    float usedSize = 0.0f;              // the base size laid out (best fit may shrink it)
    float textWidth = 0.0f;             // widest line
    float textHeight = 0.0f;            // all lines
    int lineCount = 0;
    // Caret places before each visible character and after the last: x, line bottom.
    std::vector<Vector2> carets;
    float caretHeight = 0.0f;           // height of a caret line
};

// Lays text out for settings.
TextLayoutResult LayoutText(const std::string& text, const TextSettings& settings);

// Draws a layout whose box has its bottom-left corner at target pixel (originX, originY): each
// glyph in its own colour times tint, or all in *override when given.
void DrawTextLayout(UiRenderer& renderer, const TextLayoutResult& layout, int originX, int originY, Color tint,
                    const Color* override = nullptr);

// The code points of a UTF-8 string (invalid bytes become U+FFFD).
std::vector<uint32_t> DecodeUtf8(const std::string& text);
// A code point as UTF-8.
std::string EncodeUtf8(uint32_t codePoint);

}  // namespace engine
