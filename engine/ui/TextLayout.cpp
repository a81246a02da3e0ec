// engine/ui/TextLayout.cpp - rich-text parsing, line breaking and glyph placement
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {

// One visible character with its style.
struct StyledChar {
    uint32_t codePoint = 0;
    bool bold = false;
    float size = 0.0f;           // pixels at the base size
    Color color;
};

// A line of characters [begin, end).
struct Line {
    // When a line ends at a newline or at the space a wrap drops, end is that character and the
    // next line begins one after it. When a long word is split, the next line begins at end
    // itself.
    size_t begin = 0, end = 0;
    float width = 0.0f;          // without trailing spaces
    float fullWidth = 0.0f;      // with them
    // The descender is zero or negative, measured from the baseline with y up.
    float ascender = 0.0f, descender = 0.0f, height = 0.0f;
};

// Value of one hexadecimal digit, or -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& text, Color& out) {
    // The two accepted lengths guarantee that the digits come in pairs, so reading text[i + 1]
    // below stays in range.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha keeps this 1 when only six digits are given. The digits 80 give 128 / 255, about 0.5.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Reads a positive number.
bool ParseSize(const std::string& text, float& out) {
    if (text.empty() || text.size() > 8) return false;
    // Only digits and dots pass, which keeps out signs, exponents and words that strtof would
    // accept. A lone dot or a zero gets through here but is refused by the final test.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    out = std::strtof(text.c_str(), nullptr);
    return out > 0.0f;
}

// Applies the tag between '<' and '>' if it is one we know; false shows it as text.
bool ApplyTag(const std::string& tag, const TextSettings& settings, int& boldDepth,
              std::vector<Color>& colors, std::vector<float>& sizes) {
    // Bold is a depth, not a flag, so closing an inner tag leaves the text bold until the outer
    // one closes too.
    if (tag == "b") { ++boldDepth; return true; }
    if (tag == "/b") { if (boldDepth > 0) --boldDepth; return true; }
    // The bottom entry is the base style and is not popped, so Parse can call back() at any time.
    // A closing tag without an opening one is still hidden.
    if (tag == "/color") { if (colors.size() > 1) colors.pop_back(); return true; }
    if (tag == "/size") { if (sizes.size() > 1) sizes.pop_back(); return true; }
    Color color;
    if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6), color)) {
        colors.push_back(color);
        return true;
    }
    float size = 0.0f;
    if (tag.rfind("size=", 0) == 0 && ParseSize(tag.substr(5), size)) {
        // Tag sizes are in canvas units: 20 with a sizeScale of 1.5 is stored as 30 pixels.
        sizes.push_back(size * settings.sizeScale);
        return true;
    }
    return false;
}

// The characters of the text with their styles (tags applied when rich text is on).
std::vector<StyledChar> Parse(const std::string& text, const TextSettings& settings) {
    const std::vector<uint32_t> points = DecodeUtf8(text);
    std::vector<StyledChar> out;
    out.reserve(points.size());
    int boldDepth = 0;
    std::vector<Color> colors{settings.color};
    std::vector<float> sizes{settings.fontSize};
    for (size_t i = 0; i < points.size(); ++i) {
        if (settings.richText && points[i] == '<') {
            // The scan for '>' is bounded, so a tag has at most 23 characters and a stray '<'
            // costs little. Another '<' also stops it: in "< <b>" the first is shown as text and
            // the second still opens a tag.
            size_t close = i + 1;
            while (close < points.size() && close - i < 24 && points[close] != '>' && points[close] != '<') ++close;
            if (close < points.size() && points[close] == '>') {
                std::string tag;
                // Casting to char keeps only the low bits, so a non-ASCII character could pass for
                // a tag letter; the flag rules that out.
                bool ascii = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (points[k] > 127) ascii = false;
                    tag.push_back(static_cast<char>(points[k]));
                }
                if (ascii && ApplyTag(tag, settings, boldDepth, colors, sizes)) {
                    // The loop's own increment then steps over the '>'.
                    i = close;
                    continue;
                }
            }
        }
        // Applied tags leave no entry, so indices into this list, and the caret positions made
        // from it, count visible characters and newlines rather than bytes.
        out.push_back({points[i], boldDepth > 0, sizes.back(), colors.back()});
    }
    return out;
}

// Lays out the parsed characters at base size `size`.
TextLayoutResult Place(const std::vector<StyledChar>& chars, const TextSettings& settings, float size) {
    TextLayoutResult result;
    result.usedSize = size;
    // Best fit scales tagged sizes along with the base: for a fontSize of 20 tried at 30 the ratio
    // is 1.5, and a run of 40 becomes 60.
    const float ratio = settings.fontSize > 0.0f ? size / settings.fontSize : 1.0f;
    const size_t n = chars.size();
    std::vector<Font*> fonts(n);
    std::vector<int> pixels(n);
    std::vector<const GlyphInfo*> glyphs(n, nullptr);
    std::vector<float> advances(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        Font* font = settings.font;
        if (chars[i].bold && font->BoldVariant() != nullptr) font = font->BoldVariant();
        fonts[i] = font;
        pixels[i] = std::max(1, static_cast<int>(std::lround(chars[i].size * ratio)));
        // A newline keeps a null glyph and zero advance, which also prevents kerning across the
        // break.
        if (chars[i].codePoint == '\n') continue;
        // These pointers end up in the result, so a cached layout is usable only while the font
        // keeps its glyphs and atlases in place.
        glyphs[i] = &font->Glyph(chars[i].codePoint, pixels[i]);
        advances[i] = glyphs[i]->advance;
        if (settings.kerning && i > 0 && glyphs[i - 1] != nullptr && fonts[i - 1] == font && pixels[i - 1] == pixels[i])
            advances[i] += font->Kerning(*glyphs[i - 1], *glyphs[i], pixels[i]);
    }

    // Break into lines.
    std::vector<Line> lines;
    const float limit = settings.width;
    size_t lineStart = 0;
    float pen = 0.0f;
    size_t lastSpace = SIZE_MAX;
    // Records [lineStart, end) only; the caller has to move lineStart afterwards.
    auto finish = [&](size_t end) {
        Line line;
        line.begin = lineStart;
        line.end = end;
        lines.push_back(line);
    };
    for (size_t i = 0; i < n; ++i) {
        const uint32_t cp = chars[i].codePoint;
        if (cp == '\n') {
            finish(i);
            lineStart = i + 1;
            pen = 0.0f;
            lastSpace = SIZE_MAX;
            continue;
        }
        // A space does not trigger a wrap, so trailing spaces may hang past the limit. Requiring i
        // > lineStart leaves at least one character on a line, even in a box narrower than a
        // glyph.
        if (settings.wordWrap && pen + advances[i] > limit && i > lineStart && cp != ' ') {
            // Breaks at the last space and drops it. With "ab cd", advances of 10 and a limit of
            // 45, the d would reach 50, so the line ends at index 2 and the next begins at the c.
            if (lastSpace != SIZE_MAX && lastSpace >= lineStart) {
                finish(lastSpace);
                lineStart = lastSpace + 1;
            } else {
                finish(i);
                lineStart = i;
            }
            pen = 0.0f;
            // Characters already passed now belong to the new line, so the pen is measured again
            // from its start; in the example above it is 10 before the d is added.
            for (size_t k = lineStart; k < i; ++k) pen += advances[k];
            lastSpace = SIZE_MAX;
        }
        if (cp == ' ') lastSpace = i;
        pen += advances[i];
    }
    // Runs even for empty text, so there is at least one line, and text ending in a newline gets
    // an empty last line for the caret.
    finish(n);

    // Measure lines.
    const GlyphAtlas& baseAtlas = settings.font->Atlas(std::max(1, static_cast<int>(std::lround(size))));
    for (Line& line : lines) {
        float width = 0.0f, trimmed = 0.0f;
        for (size_t k = line.begin; k < line.end; ++k) {
            width += advances[k];
            // The width up to the last character that is not a space, so trailing spaces do not
            // shift centred or right-aligned text.
            if (chars[k].codePoint != ' ') trimmed = width;
            const GlyphAtlas& atlas = fonts[k]->Atlas(pixels[k]);
            line.ascender = std::max(line.ascender, atlas.Ascender());
            line.descender = std::min(line.descender, atlas.Descender());
            line.height = std::max(line.height, atlas.LineHeight());
        }
        // A line without characters has no metrics of its own and takes the base font's, which
        // keeps blank lines at full height.
        if (line.height <= 0.0f) {
            line.ascender = baseAtlas.Ascender();
            line.descender = baseAtlas.Descender();
            line.height = baseAtlas.LineHeight();
        }
        line.width = trimmed;
        line.fullWidth = width;
        result.textWidth = std::max(result.textWidth, trimmed);
        result.textHeight += line.height * settings.lineSpacing;
    }
    result.lineCount = static_cast<int>(lines.size());
    result.caretHeight = baseAtlas.Ascender() - baseAtlas.Descender();

    // Vertical start.
    const int anchor = static_cast<int>(settings.alignment);
    // The anchor is read as a 3 by 3 grid, so this relies on the numeric order of TextAnchor: 5
    // means row 1 and column 2, the middle row aligned right.
    const int row = anchor / 3, column = anchor % 3;
    // The y axis points up from the bottom of the box. For a height of 100 and text 40 high, the
    // first line's top is at 100, 70 or 40 for rows 0, 1 and 2.
    float lineTop = settings.height;
    if (row == 1) lineTop = (settings.height + result.textHeight) * 0.5f;
    else if (row == 2) lineTop = result.textHeight;

    // Place glyphs.
    result.carets.assign(n + 1, Vector2());
    result.glyphs.reserve(n);
    for (const Line& line : lines) {
        const float step = line.height * settings.lineSpacing;
        // Space beyond the glyph extent is split evenly above and below the line. Ascender 15,
        // descender -4 and step 30 leave 11, so the baseline lies 20.5 below lineTop. When the
        // step is too small the slack is 0 and lines overlap.
        const float slack = std::max(0.0f, step - (line.ascender - line.descender));
        const float baseline = lineTop - slack * 0.5f - line.ascender;
        const float bottom = baseline + line.descender;
        float x0 = 0.0f;
        if (column == 1) x0 = (settings.width - line.width) * 0.5f;
        else if (column == 2) x0 = settings.width - line.width;
        float x = x0;
        for (size_t k = line.begin; k < line.end; ++k) {
            result.carets[k] = Vector2(x, bottom);
            const GlyphInfo* glyph = glyphs[k];
            // Glyphs without pixels get a caret and an advance but are not placed, so the drawing
            // code can rely on positive sizes.
            if (glyph != nullptr && glyph->width > 0 && glyph->height > 0) {
                PlacedGlyph placed;
                placed.atlas = &fonts[k]->Atlas(pixels[k]);
                placed.glyph = glyph;
                // Only the drawn position is rounded; x keeps its fraction, so rounding errors do
                // not build up along the line.
                placed.x = static_cast<int>(std::lround(x + static_cast<float>(glyph->bearingX)));
                placed.top = static_cast<int>(std::lround(baseline + static_cast<float>(glyph->bearingY)));
                placed.color = chars[k].color;
                result.glyphs.push_back(placed);
            }
            x += advances[k];
        }
        // A break character (a newline or the space a wrap dropped) keeps its caret at the end.
        if (line.end < n) result.carets[line.end] = Vector2(x, bottom);
        // Each line overwrites this entry, so the caret after the last character ends up on the
        // last line. Where a word was split, the next line's loop likewise replaces the entry set
        // above.
        result.carets[n] = Vector2(x, bottom);
        lineTop -= step;
    }
    return result;
}

// Whether a layout fits its box.
bool Fits(const TextLayoutResult& layout, const TextSettings& settings) {
    // The small tolerance keeps float rounding from rejecting text that exactly fills the box.
    // With word wrap on, only the height is tested.
    if (layout.textHeight > settings.height + 0.01f) return false;
    return settings.wordWrap || layout.textWidth <= settings.width + 0.01f;
}

}  // namespace

// Parses, then lays out once (or searches the best-fit size).
TextLayoutResult LayoutText(const std::string& text, const TextSettings& settings) {
    // Parse and Place run only after this check, which lets Place use the font without testing it.
    if (settings.font == nullptr) return {};
    const std::vector<StyledChar> chars = Parse(text, settings);
    if (!settings.bestFit) return Place(chars, settings, settings.fontSize);
    int low = std::max(1, static_cast<int>(std::floor(settings.minSize)));
    int high = std::max(low, static_cast<int>(std::floor(settings.maxSize)));
    // The smallest size is the fallback and is used even if it overflows the box.
    TextLayoutResult best = Place(chars, settings, static_cast<float>(low));
    while (low < high) {
        // Rounding up is what ends the search: with 10 and 11 left it tries 11, whereas rounding
        // down would try 10 again and leave low unchanged. From 10..40 it tries 25, then 33 if
        // that fits.
        const int middle = (low + high + 1) / 2;
        TextLayoutResult trial = Place(chars, settings, static_cast<float>(middle));
        if (Fits(trial, settings)) {
            low = middle;
            best = std::move(trial);
        } else {
            high = middle - 1;
        }
    }
    if (best.usedSize != static_cast<float>(low)) best = Place(chars, settings, static_cast<float>(low));
    return best;
}

// ---- Drawing ---------------------------------------------------------------------------------

// Coverage of every placed glyph; a glyph's top edge `top` is the row below pixel row top.
void DrawTextLayout(UiRenderer& renderer, const TextLayoutResult& layout, int originX, int originY, Color tint,
                    const Color* override) {
    for (const PlacedGlyph& placed : layout.glyphs) {
        const GlyphInfo& glyph = *placed.glyph;
        const uint8_t* mask =
            placed.atlas->Pixels() + static_cast<size_t>(glyph.atlasY) * GlyphAtlas::kWidth + glyph.atlasX;
        // An override replaces the colour completely, alpha included, so the caller must already
        // have applied any fade to it.
        const Color color = override ? *override : placed.color * tint;
        // The mask points into the middle of the atlas, so the stride is the atlas width and not
        // the glyph's.
        renderer.DrawCoverage(originX + placed.x, originY + placed.top - 1, mask, glyph.width, glyph.height,
                              GlyphAtlas::kWidth, color);
    }
}

// ---- UTF-8 -----------------------------------------------------------------------------------

// Decodes, replacing malformed sequences with U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        int extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) { cp = lead; }
        else if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
        else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
        else if ((lead & 0xF8) == 0xF0) { cp = lead & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // Checked before any following byte is read, so a sequence cut off at the end does not
        // read past the text.
        if (i + static_cast<size_t>(extra) >= size) {   // cut short by the end of the text
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = bytes[i + static_cast<size_t>(k)];
            if ((next & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (next & 0x3F);
        }
        // Surrogates and values above U+10FFFF are not characters, even when their bits are well
        // formed.
        if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skipping only the lead byte lets the next one be read afresh: a broken lead followed
            // by 'A' gives U+FFFD and then 'A'. Continuation bytes left over each give their own
            // U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Encodes one code point.
std::string EncodeUtf8(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Reached for anything from 0x10000 up; the caller must keep to U+10FFFF or below for the
        // lead byte to be valid.
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

}  // namespace engine
