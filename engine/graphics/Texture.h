// Texture: the pixel storage shared by CPU textures and render textures, and its sampling.
//
// Pixels are 8-bit RGBA (Color32), stored row by row with row 0 at the bottom, so texture
// coordinate (0, 0) is the bottom-left corner and (1, 1) the top-right one, as in screen space.
// Sampling honours the texture's wrap mode (clamp or repeat) and filter (point or bilinear);
// a texel's centre lies at ((x + 0.5) / width, (y + 0.5) / height).
//
// Storage is copy-on-write. Texels live in a PixelBuffer that several textures of the same
// size may share (a same-size Blit or copy shares instead of copying); the first write through
// a non-const accessor (Data, Row) gives the writer its own copy while others still share it.
// A texture may also hold a patch: a rectangle of texels that differ from the shared buffer
// (a region Blit leaves the old texels of the source this way, so the destination can take the
// buffer and change only the rectangle). The patch is folded in on the next access: in place
// when nobody else shares the buffer, else into a fresh copy. A texture may be "deferred":
// created but without memory yet, made transparent black on first access (a returned
// temporary). Shares, patches and deferrals are made on the main thread; folding in is locked,
// so reads from worker threads are safe. Every writable access, allocation and share draws a new
// content version from one counter for all textures, so a version names one state of one
// texture's texels and caches of what a texture shows can tell when to refresh.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {

// What happens to coordinates outside 0..1.
enum class TextureWrapMode {
    Repeat,  // the texture tiles
    Clamp,   // the edge texels extend outward
};

// How texels are combined when sampling.
enum class FilterMode {
    Point,     // nearest texel
    Bilinear,  // the four nearest texels, weighted
};

// A rectangle of texels: columns x0..x1-1, rows y0..y1-1 (row 0 at the bottom).
struct PixelRect {
    int x0 = 0, y0 = 0;  // first column and row
    int x1 = 0, y1 = 0;  // one past the last column and row

    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
    // The part inside a width x height texture.
    PixelRect ClippedTo(int width, int height) const;
    // The texels whose centres may fall in the texture-coordinate box (u0, v0)..(u1, v1)
    // of a width x height texture, grown by `margin` texels on every side.
    static PixelRect FromUv(float u0, float v0, float u1, float v1, int width, int height, int margin = 1);
    // Every texel of a width x height texture.
    static PixelRect Whole(int width, int height) { return {0, 0, width, height}; }
};

// Texels shared copy-on-write between textures of one size.
struct PixelBuffer {
    std::vector<Color32> texels;  // row 0 at the bottom
};

class Texture : public Object {
public:
    ~Texture() override;

    // ---- Size and state --------------------------------------------------------------------

    int Width() const { return width; }                                        // pixels per row
    int Height() const { return height; }                                      // rows
    TextureWrapMode WrapMode() const { return wrapMode; }                      // outside 0..1
    void SetWrapMode(TextureWrapMode value) { wrapMode = value; }
    FilterMode GetFilterMode() const { return filterMode; }                    // sampling filter
    void SetFilterMode(FilterMode value) { filterMode = value; }
    bool HasPixels() const { return texels != nullptr || deferred; }           // storage exists

    // ---- Raw pixels (row 0 at the bottom) --------------------------------------------------

    // Writable texels: detaches from any sharer first (call once before a parallel pass). The
    // writer does not say which texels it writes, so all of them count as changed (see
    // UntrackedWrites).
    Color32* Data() {
        ++untrackedWrites;
        return WritableTexels();
    }
    // Readable texels (a pending patch or deferral is settled first).
    const Color32* Data() const {
        if (unsettled.load(std::memory_order_acquire)) Settle();
        return texels;
    }
    // Writable texels whose old contents may be lost (no copy of a shared buffer is made): for
    // a caller about to overwrite every texel.
    Color32* DataForOverwrite();
    Color32* Row(int y) { return Data() + static_cast<std::size_t>(y) * width; }
    const Color32* Row(int y) const { return Data() + static_cast<std::size_t>(y) * width; }
    // How often texels were handed out for writing (Data, Row, DataForOverwrite) or the storage
    // was replaced (created, released, shared, taken over): changes that may touch any texel. A
    // record of the texels written since some moment (RenderTexture's damage) holds only while
    // this count stays as it was then.
    std::uint32_t UntrackedWrites() const { return untrackedWrites; }

    // ---- Copy-on-write sharing -------------------------------------------------------------

    // Makes this texture show source's texels by sharing its buffer (sizes must match);
    // false (nothing changed) when they differ or source has no pixels.
    bool ShareFrom(const Texture& source);
    // Becomes `source` with the texels of `rect` replaced by `rows` (rect.Width() texels per
    // row, bottom row first), costing O(rect) when source's buffer has no other sharer than
    // source and this texture: the buffer moves here and source keeps its old texels of the
    // rectangle as a patch. Sizes must match and rect lie inside. Source may be this texture.
    void TakeWithRegion(const Texture& source, const PixelRect& rect, const Color32* rows);
    // Forgets the texels but stays created: the next access sees transparent black.
    void DeferStorage();
    // True while a patch or deferred memory waits for the next access.
    bool HasPendingStorage() const { return unsettled.load(std::memory_order_acquire); }
    // True when another texture shares this one's buffer (tests and diagnostics).
    bool SharesStorage() const { return buffer != nullptr && buffer.use_count() > 1; }
    // True when this texture's buffer is the same as other's.
    bool SharesStorageWith(const Texture& other) const { return buffer != nullptr && buffer == other.buffer; }
    // Changes whenever the texels may have changed (never the same for two textures).
    std::uint64_t ContentVersion() const { return contentVersion.load(std::memory_order_relaxed); }

    // ---- Sampling --------------------------------------------------------------------------

    // The colour at texture coordinates (u, v) with this texture's wrap and filter.
    Color Sample(float u, float v) const {
        return filterMode == FilterMode::Point ? SamplePoint(u, v) : SampleBilinear(u, v);
    }
    // The nearest texel's colour.
    Color SamplePoint(float u, float v) const;
    // The four nearest texels, weighted by distance.
    Color SampleBilinear(float u, float v) const;

protected:
    Texture(const std::string& name, int width, int height);
    // Replaces the storage with width x height texels of `fill`.
    void Allocate(int newWidth, int newHeight, Color32 fill);
    // Frees the storage; the size stays as set.
    void FreePixels();
    void SetSize(int newWidth, int newHeight) { width = newWidth; height = newHeight; }
    void DestroyNow() override;
    // Writable texels for a writer that reports the texels it writes itself (not counted in
    // UntrackedWrites).
    Color32* WritableTexels() {
        if (!exclusive) MakeExclusive();
        Touch();
        return texels;
    }

private:
    // Old texels of a rectangle that this texture shows instead of the shared buffer's.
    struct Patch {
        PixelRect rect;                  // where
        std::vector<Color32> texels;     // rect.Width() per row, bottom row first
    };

    int TexelX(int x) const;  // wrapped or clamped column index
    int TexelY(int y) const;  // wrapped or clamped row index
    void Settle() const;      // folds in the patch, makes deferred storage
    void MakeExclusive();     // settles, then copies a shared buffer
    void SetBuffer(std::shared_ptr<PixelBuffer> value) const;  // storage and the cached pointer
    void MarkUnsettled() const { unsettled.store(patch != nullptr || deferred, std::memory_order_release); }
    void Touch();             // a new content version: the texels may change now

    int width = 0;                                      // pixels per row
    int height = 0;                                     // rows
    TextureWrapMode wrapMode = TextureWrapMode::Repeat; // outside 0..1
    FilterMode filterMode = FilterMode::Bilinear;       // sampling filter
    // Storage: the logical texels are the buffer with the patch laid over it. Mutable because
    // settling a const texture only changes how the same texels are stored.
    mutable std::shared_ptr<PixelBuffer> buffer;        // shared texels, or null
    mutable std::unique_ptr<Patch> patch;               // rectangle differing from the buffer
    mutable Color32* texels = nullptr;                  // buffer's first texel, or null
    mutable bool deferred = false;                      // created, memory made on first access
    mutable bool exclusive = false;                     // settled and not shared: writes go in place
    mutable std::atomic<bool> unsettled{false};         // patch or deferral pending
    std::uint32_t untrackedWrites = 0;                  // see UntrackedWrites
    std::atomic<std::uint64_t> contentVersion{0};       // see ContentVersion
};

// ---- Byte and float channels ---------------------------------------------------------------

// One byte channel as a float 0..1.
inline float ByteToUnit(std::uint8_t value) { return static_cast<float>(value) * (1.0f / 255.0f); }
// A float channel as a byte, clamped and rounded.
inline std::uint8_t UnitToByte(float value) {
    // Written so that the compiler emits branch-free max/min; NaN reads as 0.
    value = value > 0.0f ? value : 0.0f;
    value = value < 1.0f ? value : 1.0f;
    return static_cast<std::uint8_t>(value * 255.0f + 0.5f);
}
// A texel as a float colour.
inline Color ToColor(Color32 c) { return {ByteToUnit(c.r), ByteToUnit(c.g), ByteToUnit(c.b), ByteToUnit(c.a)}; }
// A float colour as a texel.
inline Color32 ToColor32(const Color& c) { return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)}; }

// ---- Inline sampling -----------------------------------------------------------------------

// floor(value) as an int without a library call (the baseline instruction set has no rounding
// instruction); far-away values are clamped first and NaN reads as 0.
inline int FloorToInt(float value) {
    value = value == value ? value : 0.0f;
    value = value > 1.0e9f ? 1.0e9f : (value < -1.0e9f ? -1.0e9f : value);
    const int truncated = static_cast<int>(value);
    return truncated - (static_cast<float>(truncated) > value ? 1 : 0);
}

inline int Texture::TexelX(int x) const {
    if (wrapMode == TextureWrapMode::Clamp) return x < 0 ? 0 : (x >= width ? width - 1 : x);
    x %= width;
    return x < 0 ? x + width : x;
}

inline int Texture::TexelY(int y) const {
    if (wrapMode == TextureWrapMode::Clamp) return y < 0 ? 0 : (y >= height ? height - 1 : y);
    y %= height;
    return y < 0 ? y + height : y;
}

inline Color Texture::SamplePoint(float u, float v) const {
    const Color32* pixels = Data();
    if (pixels == nullptr) return Color::clear();
    const int x = TexelX(FloorToInt(u * static_cast<float>(width)));
    const int y = TexelY(FloorToInt(v * static_cast<float>(height)));
    return ToColor(pixels[static_cast<std::size_t>(y) * width + x]);
}

__attribute__((always_inline)) inline Color Texture::SampleBilinear(float u, float v) const {
    const Color32* pixels = Data();
    if (pixels == nullptr) return Color::clear();
    const float fx = u * static_cast<float>(width) - 0.5f;
    const float fy = v * static_cast<float>(height) - 0.5f;
    int xa = FloorToInt(fx), ya = FloorToInt(fy);
    float tx = fx - static_cast<float>(xa), ty = fy - static_cast<float>(ya);
    tx = tx >= 0.0f && tx < 1.0f ? tx : 0.0f;  // far away or NaN: the texel itself
    ty = ty >= 0.0f && ty < 1.0f ? ty : 0.0f;
    int xb = xa + 1, yb = ya + 1;
    // Wrapping is needed only at the edges; inside, the four texels are plain neighbours.
    if (static_cast<unsigned>(xa) >= static_cast<unsigned>(width - 1)) {
        xb = TexelX(xb);
        xa = TexelX(xa);
    }
    if (static_cast<unsigned>(ya) >= static_cast<unsigned>(height - 1)) {
        yb = TexelY(yb);
        ya = TexelY(ya);
    }
    const Color32* row0 = pixels + static_cast<std::size_t>(ya) * width;
    const Color32* row1 = pixels + static_cast<std::size_t>(yb) * width;
    constexpr float k = 1.0f / 255.0f;
    const float w00 = (1.0f - tx) * (1.0f - ty) * k, w10 = tx * (1.0f - ty) * k;
    const float w01 = (1.0f - tx) * ty * k, w11 = tx * ty * k;
#if defined(__SSE2__)
    // The same products and sums in the same order, four channels per instruction.
    const __m128i zero = _mm_setzero_si128();
    auto channels = [zero](const Color32& texel) {
        std::int32_t bits;
        std::memcpy(&bits, &texel, 4);
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), zero), zero));
    };
    __m128 sum = _mm_mul_ps(channels(row0[xa]), _mm_set1_ps(w00));
    sum = _mm_add_ps(sum, _mm_mul_ps(channels(row0[xb]), _mm_set1_ps(w10)));
    sum = _mm_add_ps(sum, _mm_mul_ps(channels(row1[xa]), _mm_set1_ps(w01)));
    sum = _mm_add_ps(sum, _mm_mul_ps(channels(row1[xb]), _mm_set1_ps(w11)));
    Color result;
    _mm_storeu_ps(&result.r, sum);
    return result;
#else
    const Color32 a = row0[xa], b = row0[xb], c = row1[xa], d = row1[xb];
    return {a.r * w00 + b.r * w10 + c.r * w01 + d.r * w11, a.g * w00 + b.g * w10 + c.g * w01 + d.g * w11,
            a.b * w00 + b.b * w10 + c.b * w01 + d.b * w11, a.a * w00 + b.a * w10 + c.a * w01 + d.a * w11};
#endif
}

}  // namespace engine
