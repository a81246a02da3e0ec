// engine/ui/Font.h - TrueType fonts rasterized by FreeType, with a glyph atlas per pixel size
//
// Fonts are loaded once per file and live until the program ends (Font::Load caches them by
// path), so a Font* can be kept anywhere. Glyphs are rendered on first use into the coverage
// atlas of their pixel size (one 8-bit bitmap, rows added as it fills) and then reused.
// Font::Default() is the interface font shipped in assets/fonts (Quicksand Medium, with
// Quicksand Bold as its bold variant, used by <b>). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One rendered glyph.
struct GlyphInfo {
    int atlasX = 0, atlasY = 0;      // top-left of its coverage in the atlas (row 0 at the top)
    int width = 0, height = 0;       // coverage size in pixels
    int bearingX = 0;                // pen to the left edge of the coverage
    int bearingY = 0;                // baseline up to the top edge of the coverage
    float advance = 0.0f;            // pen movement after the glyph
    uint32_t index = 0;              // the face's glyph index (kerning)
};

// The glyphs of one font at one pixel size, packed in shelves.
class GlyphAtlas {
public:
    static constexpr int kWidth = 512;                        // atlas width in pixels

    int PixelSize() const { return pixelSize; }
    int Height() const { return height; }                     // rows in use
    const uint8_t* Pixels() const { return pixels.data(); }   // kWidth bytes per row
    float Ascender() const { return ascender; }               // baseline to the top of a line
    float Descender() const { return descender; }             // baseline to the bottom (< 0)
    float LineHeight() const { return lineHeight; }           // baseline to baseline
    size_t GlyphCount() const { return glyphs.size(); }

private:
    friend class Font;
    // Reserves a width x height box; returns its top-left corner.
    void Reserve(int boxWidth, int boxHeight, int& x, int& y);

    int pixelSize = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    int cursorX = 0, shelfY = 0, shelfHeight = 0;
    float ascender = 0.0f, descender = 0.0f, lineHeight = 0.0f;
    std::unordered_map<uint32_t, GlyphInfo> glyphs;           // by code point
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font in file `path`, loaded on first request; runtime::IOError when it cannot be read.
    static Font* Load(const std::filesystem::path& path);
    // The interface font (assets/fonts/Quicksand-Medium.ttf, bold: Quicksand-Bold.ttf).
    static Font* Default();

    const std::string& FamilyName() const { return family; }
    Font* BoldVariant() const { return bold; }                 // null: no bold face
    void SetBoldVariant(Font* value) { bold = value; }

    // The glyph of a code point at a pixel size (the missing-glyph box when the face lacks it).
    const GlyphInfo& Glyph(uint32_t codePoint, int pixelSize);
    // The atlas of a pixel size (created on demand; sizes below 1 count as 1).
    const GlyphAtlas& Atlas(int pixelSize);
    // Horizontal kerning between two glyphs at a pixel size (0 when the face has none).
    float Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize);
    bool HasKerning() const;

private:
    explicit Font(void* face);
    GlyphAtlas& AtlasFor(int pixelSize);
    void SelectSize(int pixelSize);

    void* face = nullptr;                                      // FT_Face
    std::string family;
    Font* bold = nullptr;
    int selectedSize = 0;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases;        // by pixel size
};

}  // namespace engine
