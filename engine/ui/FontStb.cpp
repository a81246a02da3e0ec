// engine/ui/FontStb.cpp - TrueType faces through the header-only stb_truetype, and their atlases
//
// Built instead of Font.cpp when SNOWPAINT_IMAGE_BACKEND is "stb" (always in the browser
// build, where FreeType is not at hand). The metrics follow FreeType's for an unhinted face set
// with FT_Set_Pixel_Sizes(0, size): the em is `size` pixels, ascender and descender are rounded
// outwards, line height and advances to whole pixels, so text lays out the same either way.
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/platform/DataFolders.h"
#include "runtime/Errors.h"

namespace engine {

namespace {

// A face: the file's bytes (stb_truetype reads them in place) and its parsed tables.
struct StbFace {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

// Loaded fonts by path; they live as long as the program.
std::map<std::string, std::unique_ptr<Font>>& Cache() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}

constexpr int kPadding = 1;              // empty pixels around each glyph in the atlas
constexpr std::size_t kMaxFontBytes = 32u << 20;  // larger files are not fonts we ship

StbFace& FaceOf(void* face) { return *static_cast<StbFace*>(face); }

// Pixels per font unit when the em is pixelSize pixels.
float ScaleFor(const StbFace& face, int pixelSize) {
    return stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixelSize));
}

// The family name from the naming table (Windows Unicode first, then Macintosh Roman).
std::string FamilyNameOf(const stbtt_fontinfo& info) {
    int length = 0;
    if (const char* utf16 = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                                    STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, 1)) {
        std::string name;
        for (int i = 0; i + 1 < length; i += 2) {
            const unsigned code = (static_cast<unsigned char>(utf16[i]) << 8) | static_cast<unsigned char>(utf16[i + 1]);
            name += code < 0x80 ? static_cast<char>(code) : '?';
        }
        return name;
    }
    if (const char* roman = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                                    STBTT_MAC_LANG_ENGLISH, 1))
        return std::string(roman, static_cast<std::size_t>(length));
    return std::string();
}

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

// Wraps a parsed face.
Font::Font(void* face) : face(face) { family = FamilyNameOf(FaceOf(face).info); }

// Frees the face.
Font::~Font() { delete static_cast<StbFace*>(face); }

// Loads (once) the font of a file.
Font* Font::Load(const std::filesystem::path& path) {
    const std::string key = path.lexically_normal().string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    std::ifstream file(key, std::ios::binary);
    if (!file) throw runtime::IOError("Cannot load font file: " + key);
    auto parsed = std::make_unique<StbFace>();
    parsed->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (parsed->bytes.empty() || parsed->bytes.size() > kMaxFontBytes)
        throw runtime::IOError("Cannot load font file: " + key);
    const int offset = stbtt_GetFontOffsetForIndex(parsed->bytes.data(), 0);
    if (offset < 0 || stbtt_InitFont(&parsed->info, parsed->bytes.data(), offset) == 0)
        throw runtime::IOError("Cannot load font file: " + key);
    Font* font = new Font(parsed.release());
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

// Sizes are passed to every stb call; only the bookkeeping is kept.
void Font::SelectSize(int pixelSize) { selectedSize = pixelSize; }

// The atlas of a size, with its line metrics.
GlyphAtlas& Font::AtlasFor(int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    auto& slot = atlases[pixelSize];
    if (!slot) {
        slot = std::make_unique<GlyphAtlas>();
        slot->pixelSize = pixelSize;
        const StbFace& parsed = FaceOf(face);
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&parsed.info, &ascent, &descent, &lineGap);
        const float scale = ScaleFor(parsed, pixelSize);
        slot->ascender = std::ceil(static_cast<float>(ascent) * scale);
        slot->descender = std::floor(static_cast<float>(descent) * scale);
        slot->lineHeight = std::round(static_cast<float>(ascent - descent + lineGap) * scale);
    }
    return *slot;
}

// Read-only view of an atlas.
const GlyphAtlas& Font::Atlas(int pixelSize) { return AtlasFor(pixelSize); }

// Renders the glyph into the atlas the first time it is asked for.
const GlyphInfo& Font::Glyph(uint32_t codePoint, int pixelSize) {
    GlyphAtlas& atlas = AtlasFor(pixelSize);
    if (auto it = atlas.glyphs.find(codePoint); it != atlas.glyphs.end()) return it->second;
    const StbFace& parsed = FaceOf(face);
    const float scale = ScaleFor(parsed, atlas.pixelSize);
    GlyphInfo info;
    const int glyph = stbtt_FindGlyphIndex(&parsed.info, static_cast<int>(codePoint));
    info.index = static_cast<uint32_t>(glyph);
    int advance = 0, leftSide = 0;
    stbtt_GetGlyphHMetrics(&parsed.info, glyph, &advance, &leftSide);
    info.advance = std::round(static_cast<float>(advance) * scale);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&parsed.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    info.width = std::min(x1 - x0, GlyphAtlas::kWidth - kPadding);
    info.height = y1 - y0;
    info.bearingX = x0;
    info.bearingY = -y0;
    if (info.width > 0 && info.height > 0 && !stbtt_IsGlyphEmpty(&parsed.info, glyph)) {
        atlas.Reserve(info.width, info.height, info.atlasX, info.atlasY);
        uint8_t* corner = atlas.pixels.data() + static_cast<size_t>(info.atlasY) * GlyphAtlas::kWidth + info.atlasX;
        stbtt_MakeGlyphBitmap(&parsed.info, corner, info.width, info.height, GlyphAtlas::kWidth, scale, scale, glyph);
    } else {
        info.width = info.height = 0;
    }
    return atlas.glyphs.emplace(codePoint, info).first->second;
}

// Whether the face carries kerning (a kern table or positioning adjustments).
bool Font::HasKerning() const {
    const stbtt_fontinfo& info = FaceOf(face).info;
    return info.kern != 0 || info.gpos != 0;
}

// The kerning adjustment of a glyph pair, in whole pixels.
float Font::Kerning(const GlyphInfo& left, const GlyphInfo& right, int pixelSize) {
    if (!HasKerning() || left.index == 0 || right.index == 0) return 0.0f;
    const StbFace& parsed = FaceOf(face);
    const int units = stbtt_GetGlyphKernAdvance(&parsed.info, static_cast<int>(left.index), static_cast<int>(right.index));
    return std::round(static_cast<float>(units) * ScaleFor(parsed, std::max(1, pixelSize)));
}

}  // namespace engine
