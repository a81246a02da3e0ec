// engine/ui/Font.cpp - FreeType faces and their glyph atlases
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "engine/platform/DataFolders.h"
#include "runtime/Errors.h"

namespace engine {

namespace {

// The process's FreeType library, made on first use.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) throw runtime::IOError("FreeType could not be initialised");
        return made;
    }();
    return library;
}

// Loaded fonts by path; they live as long as the program.
std::map<std::string, std::unique_ptr<Font>>& Cache() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}

constexpr int kPadding = 1;   // empty pixels around each glyph in the atlas

}  // namespace

// ---- Atlas -----------------------------------------------------------------------------------

// Shelf packing: left to right, a new shelf below when the row is full.
void GlyphAtlas::Reserve(int boxWidth, int boxHeight, int& x, int& y) {
    boxWidth = std::min(boxWidth + kPadding, kWidth);
    boxHeight += kPadding;
    if (cursorX + boxWidth > kWidth) {
        shelfY += shelfHeight;
        cursorX = 0;
        shelfHeight = 0;
    }
    x = cursorX;
    y = shelfY;
    cursorX += boxWidth;
    shelfHeight = std::max(shelfHeight, boxHeight);
    if (shelfY + shelfHeight > height) {
        height = shelfY + shelfHeight;
        pixels.resize(static_cast<size_t>(height) * kWidth, 0);
    }
}

// ---- Loading ---------------------------------------------------------------------------------

// Wraps a loaded face.
Font::Font(void* face) : face(face) {
    const FT_Face ft = static_cast<FT_Face>(face);
    family = ft->family_name ? ft->family_name : "";
}

// Frees the face.
Font::~Font() {
    if (face != nullptr) FT_Done_Face(static_cast<FT_Face>(face));
}

// Loads (once) the font of a file.
Font* Font::Load(const std::filesystem::path& path) {
    const std::string key = path.lexically_normal().string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    FT_Face face = nullptr;
    if (FT_New_Face(Library(), key.c_str(), 0, &face) != 0 || face == nullptr)
        throw runtime::IOError("Cannot load font file: " + key);
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);
    Font* font = new Font(face);
    cache[key].reset(font);
    return font;
}

// The shipped interface font with its bold variant.
Font* Font::Default() {
    static Font* font = [] {
        const std::filesystem::path folder = DataFolders::ReadOnlyDataFolder() / "fonts";
        Font* medium = Load(folder / "Quicksand-Medium.ttf");
        medium->SetBoldVariant(Load(folder / "Quicksand-Bold.ttf"));
        return medium;
    }();
    return font;
}

// ---- Glyphs ----------------------------------------------------------------------------------

// Sets the face's size for rendering and metrics.
void Font::SelectSize(int pixelSize) {
    if (selectedSize == pixelSize) return;
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(face), 0, static_cast<FT_UInt>(pixelSize));
    selectedSize = pixelSize;
}

// The atlas of a size, with its line metrics.
GlyphAtlas& Font::AtlasFor(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    auto& slot = atlases[pixelSize];
    if (!slot) {
        slot = std::make_unique<GlyphAtlas>();
        slot->pixelSize = pixelSize;
        SelectSize(pixelSize);
        const FT_Size_Metrics& m = static_cast<FT_Face>(face)->size->metrics;
        slot->ascender = static_cast<float>(m.ascender) / 64.0f;
        slot->descender = static_cast<float>(m.descender) / 64.0f;
        slot->lineHeight = static_cast<float>(m.height) / 64.0f;
    }
    return *slot;
}

// Read-only view of an atlas.
const GlyphAtlas& Font::Atlas(int pixelSize) { return AtlasFor(pixelSize); }

// Renders the glyph into the atlas the first time it is asked for.
const GlyphInfo& Font::Glyph(uint32_t codePoint, int pixelSize) {
    GlyphAtlas& atlas = AtlasFor(pixelSize);
    if (auto it = atlas.glyphs.find(codePoint); it != atlas.glyphs.end()) return it->second;
    SelectSize(atlas.pixelSize);
    const FT_Face ft = static_cast<FT_Face>(face);
    GlyphInfo info;
    info.index = FT_Get_Char_Index(ft, codePoint);
    if (FT_Load_Glyph(ft, info.index, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = ft->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        info.width = std::min(static_cast<int>(bitmap.width), GlyphAtlas::kWidth - kPadding);
        info.height = static_cast<int>(bitmap.rows);
        info.bearingX = slot->bitmap_left;
        info.bearingY = slot->bitmap_top;
        info.advance = static_cast<float>(slot->advance.x) / 64.0f;
        if (info.width > 0 && info.height > 0 && bitmap.buffer != nullptr &&
            bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            atlas.Reserve(info.width, info.height, info.atlasX, info.atlasY);
            for (int row = 0; row < info.height; ++row) {
                const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                uint8_t* dst = atlas.pixels.data() + static_cast<size_t>(info.atlasY + row) * GlyphAtlas::kWidth +
                               info.atlasX;
                std::memcpy(dst, src, static_cast<size_t>(info.width));
            }
        } else {
            info.width = info.height = 0;
        }
    }
    return atlas.glyphs.emplace(codePoint, info).first->second;
}

// Whether the face carries a kerning table.
bool Font::HasKerning() const { return FT_HAS_KERNING(static_cast<FT_Face>(face)); }

// The kerning adjustment of a glyph pair.
float Font::Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize) {
    if (!HasKerning() || left.index == 0 || right.index == 0) return 0.0f;
    SelectSize(std::max(1, pixelSize));
    FT_Vector delta{};
    if (FT_Get_Kerning(static_cast<FT_Face>(face), left.index, right.index, FT_KERNING_DEFAULT, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

}  // namespace engine
