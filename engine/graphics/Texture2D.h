// Texture2D: a texture whose pixels live in main memory, read and written by the program.
//
// Pixels are set with SetPixel(s) and "uploaded" with Apply (on the CPU device Apply only marks
// the texture clean). ReadPixels copies a rectangle of the active render target into the
// texture. PNG and JPEG files are decoded with LoadImage and written with EncodeToPNG and
// EncodeToJPG. GetPixels lists pixels row by row from the bottom row up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/math/Rect.h"

namespace engine {

// The layout a texture reports; storage is always 8-bit RGBA.
enum class TextureFormat {
    RGBA32,  // 8 bits per channel with alpha
    ARGB32,  // the same channels, another channel order on some devices
    RGB24,   // 8 bits per channel, alpha forced opaque
    Alpha8,  // alpha only; colour channels read as white
};

class Texture2D : public Texture {
public:
    // A width x height texture, transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true,
              bool linear = false);

    // ---- Shared textures -------------------------------------------------------------------

    static Texture2D* BlackTexture();   // 4 x 4 opaque black, never destroyed
    static Texture2D* WhiteTexture();   // 4 x 4 opaque white, never destroyed

    // ---- Description -----------------------------------------------------------------------

    TextureFormat Format() const { return format; }
    bool HasMipChain() const { return mipChain; }           // mipmaps flag (sampling uses level 0)
    bool IsLinear() const { return linear; }                // colour space flag
    bool IsReadable() const { return readable; }            // false after Apply(_, true)
    bool NeverSaved() const { return neverSaved; }          // "never saved" mark
    void SetNeverSaved(bool value) { neverSaved = value; }
    bool NeverUnloaded() const { return neverUnloaded; }    // "never unloaded by a clean-up" mark
    void SetNeverUnloaded(bool value) { neverUnloaded = value; }
    int UpdateCount() const { return updateCount; }         // Apply calls so far

    // ---- Pixels ----------------------------------------------------------------------------

    Color GetPixel(int x, int y) const;                      // texel (x, y), clamped or wrapped
    Color GetPixelBilinear(float u, float v) const;          // filtered sample
    std::vector<Color> GetPixels() const;                    // every texel, bottom row first
    void GetPixels(std::vector<Color>& out) const;           // the same into a reused buffer
    std::vector<Color32> GetPixels32() const;                // every texel, bottom row first
    void GetPixels32(std::vector<Color32>& out) const;       // the same into a reused buffer
    void SetPixel(int x, int y, Color color);                // out of bounds: nothing
    // Replaces every texel; ArgumentError when the count is not width * height.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels32(const std::vector<Color32>& colors);
    // Replaces a block of blockWidth x blockHeight texels at (x, y).
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    // Marks the texture updated; makeNoLongerReadable forbids later pixel reads.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // Resizes to width x height (contents become transparent black).
    void Reinitialize(int width, int height);

    // Copies `source` (pixels, origin bottom-left) of the active render target, or of the
    // screen when none is active, to (destX, destY) of this texture. Parts outside either
    // texture are skipped.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    // ---- Files -----------------------------------------------------------------------------

    // Decodes PNG or JPEG bytes into this texture, which takes the image's size. On failure
    // returns false, keeps the texture as it was and leaves the reason in LastError().
    bool LoadImage(const std::vector<std::uint8_t>& bytes, bool markNonReadable = false);
    // Reads and decodes a PNG or JPEG file; runtime::IOError naming the file and the reason.
    static Texture2D* LoadFromFile(const std::string& path, bool mipChain = false);
    const std::string& LastError() const { return lastError; }
    std::vector<std::uint8_t> EncodeToPNG() const;          // PNG file bytes
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;  // JPEG file bytes, quality 1..100

private:
    void RequireReadable() const;                           // InvalidOperationError if not
    std::vector<std::uint8_t> TopDownBytes() const;         // rows reordered for file formats

    TextureFormat format;          // reported layout
    bool mipChain;                 // mipmaps flag
    bool linear;                   // colour space flag
    bool readable = true;          // pixel reads allowed
    bool neverSaved = false;       // "never saved" mark
    bool neverUnloaded = false;    // "never unloaded" mark
    int updateCount = 0;           // Apply calls
    std::string lastError;         // why the last LoadImage failed
};

}  // namespace engine
