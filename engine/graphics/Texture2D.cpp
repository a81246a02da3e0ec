// Texture2D: CPU pixels, file decoding and encoding, read-back from render targets.
#include "engine/graphics/Texture2D.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/graphics/AssetStore.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "runtime/Errors.h"

namespace engine {

namespace {

// The channels a format keeps.
Color32 Normalize(Color32 c, TextureFormat format) {
    if (format == TextureFormat::RGB24) c.a = 255;
    if (format == TextureFormat::Alpha8) c.r = c.g = c.b = 255;
    return c;
}

// A texture filled with one colour, kept for the whole run.
Texture2D* MakeSolid(const char* name, Color32 color) {
    auto* texture = new Texture2D(4, 4, TextureFormat::RGBA32, false);
    texture->SetName(name);
    texture->SetPixels32(std::vector<Color32>(16, color));
    texture->Apply();
    texture->SetNeverSaved(true);
    texture->SetNeverUnloaded(true);
    return texture;
}

}  // namespace

// ---- Construction --------------------------------------------------------------------------

// Transparent black pixels.
Texture2D::Texture2D(int width, int height, TextureFormat formatValue, bool mipChainValue, bool linearValue)
    : Texture("", width, height), format(formatValue), mipChain(mipChainValue), linear(linearValue) {
    if (width <= 0 || height <= 0)
        throw runtime::ArgumentError("Texture2D size must be positive (" + std::to_string(width) + "x" +
                                     std::to_string(height) + ")");
    Allocate(width, height, Normalize(Color32(0, 0, 0, 0), format));
}

// ---- Shared textures -----------------------------------------------------------------------

Texture2D* Texture2D::BlackTexture() {
    static Texture2D* texture = MakeSolid("black", Color32(0, 0, 0, 255));
    return texture;
}

Texture2D* Texture2D::WhiteTexture() {
    static Texture2D* texture = MakeSolid("white", Color32(255, 255, 255, 255));
    return texture;
}

// ---- Pixels --------------------------------------------------------------------------------

// Reads need the readable flag.
void Texture2D::RequireReadable() const {
    if (!readable) throw runtime::InvalidOperationError("Texture '" + Name() + "' is not readable");
}

// One texel; coordinates follow the wrap mode.
Color Texture2D::GetPixel(int x, int y) const {
    RequireReadable();
    if (!HasPixels()) return Color::clear();
    return SamplePoint((static_cast<float>(x) + 0.5f) / static_cast<float>(Width()),
                       (static_cast<float>(y) + 0.5f) / static_cast<float>(Height()));
}

// A filtered sample at (u, v).
Color Texture2D::GetPixelBilinear(float u, float v) const {
    RequireReadable();
    return SampleBilinear(u, v);
}

// Every texel as floats.
std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> colors;
    GetPixels(colors);
    return colors;
}

// Into a buffer the caller keeps (no allocation once it is big enough), through a table of the
// 256 byte values.
void Texture2D::GetPixels(std::vector<Color>& colors) const {
    RequireReadable();
    static const auto unit = [] {
        std::array<float, 256> table{};
        for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = ByteToUnit(static_cast<std::uint8_t>(i));
        return table;
    }();
    const std::size_t count = static_cast<std::size_t>(Width()) * Height();
    colors.resize(count);
    const Color32* source = Data();
    for (std::size_t i = 0; i < count; ++i) {
        const Color32 c = source[i];
        colors[i] = Color(unit[c.r], unit[c.g], unit[c.b], unit[c.a]);
    }
}

// Every texel as bytes.
std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> colors;
    GetPixels32(colors);
    return colors;
}

// Into a buffer the caller keeps; no allocation once it is big enough.
void Texture2D::GetPixels32(std::vector<Color32>& out) const {
    RequireReadable();
    out.assign(Data(), Data() + static_cast<std::size_t>(Width()) * Height());
}

// One texel; outside the texture nothing happens.
void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    Row(y)[x] = Normalize(ToColor32(color), format);
}

// Every texel from floats.
void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(0, 0, Width(), Height(), colors);
}

// Every texel from bytes.
void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    const std::size_t count = static_cast<std::size_t>(Width()) * Height();
    if (colors.size() != count)
        throw runtime::ArgumentError("SetPixels32 needs " + std::to_string(count) + " colours, got " +
                                     std::to_string(colors.size()));
    Color32* target = Data();
    for (std::size_t i = 0; i < count; ++i) target[i] = Normalize(colors[i], format);
}

// A block of texels; the block must lie inside the texture.
void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > Width() || y + blockHeight > Height())
        throw runtime::ArgumentError("SetPixels block lies outside the texture");
    const std::size_t count = static_cast<std::size_t>(blockWidth) * blockHeight;
    if (colors.size() != count)
        throw runtime::ArgumentError("SetPixels needs " + std::to_string(count) + " colours, got " +
                                     std::to_string(colors.size()));
    for (int row = 0; row < blockHeight; ++row) {
        Color32* target = Row(y + row) + x;
        const Color* source = colors.data() + static_cast<std::size_t>(row) * blockWidth;
        for (int column = 0; column < blockWidth; ++column) target[column] = Normalize(ToColor32(source[column]), format);
    }
}

// The CPU device samples the pixels directly; Apply only records the update.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    (void)updateMipmaps;
    ++updateCount;
    if (makeNoLongerReadable) readable = false;
}

// New size, cleared contents.
void Texture2D::Reinitialize(int width, int height) {
    if (width <= 0 || height <= 0) throw runtime::ArgumentError("Texture2D size must be positive");
    Allocate(width, height, Normalize(Color32(0, 0, 0, 0), format));
}

// Copies the overlap of the source rectangle (in the target) and this texture.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps) {
    (void)recalculateMipMaps;
    const RenderTexture* target = RenderTexture::Active();
    if (target == nullptr) target = &Graphics::Screen();
    if (!target->HasPixels()) return;
    int sx = static_cast<int>(source.XMin()), sy = static_cast<int>(source.YMin());
    int w = static_cast<int>(source.XMax()) - sx, h = static_cast<int>(source.YMax()) - sy;
    int dx = destX, dy = destY;
    // Clip against the source target, then against this texture, moving both origins together.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    w = std::min({w, target->Width() - sx, Width() - dx});
    h = std::min({h, target->Height() - sy, Height() - dy});
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        const Color32* from = target->Row(sy + row) + sx;
        Color32* to = Row(dy + row) + dx;
        if (format == TextureFormat::RGBA32 || format == TextureFormat::ARGB32)
            std::memcpy(to, from, static_cast<std::size_t>(w) * sizeof(Color32));
        else
            for (int column = 0; column < w; ++column) to[column] = Normalize(from[column], format);
    }
}

// ---- Files ---------------------------------------------------------------------------------

// File rows run top-down; ours bottom-up.
std::vector<std::uint8_t> Texture2D::TopDownBytes() const {
    const std::size_t rowBytes = static_cast<std::size_t>(Width()) * 4;
    std::vector<std::uint8_t> bytes(rowBytes * Height());
    for (int y = 0; y < Height(); ++y)
        std::memcpy(bytes.data() + rowBytes * (Height() - 1 - y), Row(y), rowBytes);
    return bytes;
}

// The texture changes only when decoding succeeds.
bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes, bool markNonReadable) {
    DecodedImage image;
    std::string error;
    if (!ImageCodec::Decode(bytes.data(), bytes.size(), image, error)) {
        lastError = error;
        return false;
    }
    lastError.clear();
    Allocate(image.width, image.height, Color32());
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(Row(y), image.rgba.data() + rowBytes * (image.height - 1 - y), rowBytes);
    if (format != TextureFormat::RGBA32 && format != TextureFormat::ARGB32) {
        Color32* pixels = Data();
        for (std::size_t i = 0, n = static_cast<std::size_t>(Width()) * Height(); i < n; ++i)
            pixels[i] = Normalize(pixels[i], format);
    }
    Apply(true, markNonReadable);
    return true;
}

// Reads the whole file, then decodes; every failure names the file.
Texture2D* Texture2D::LoadFromFile(const std::string& path, bool mipChain) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw runtime::IOError("Cannot open image '" + path + "'");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw runtime::IOError("Cannot read image '" + path + "'");
    auto texture = std::make_unique<Texture2D>(4, 4, TextureFormat::RGBA32, mipChain);
    if (!texture->LoadImage(bytes))
        throw runtime::IOError("Cannot decode image '" + path + "': " + texture->LastError());
    std::string name = path;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    texture->SetName(name);
    Texture2D* raw = texture.get();
    AssetStore::Adopt(std::move(texture));
    return raw;
}

// PNG of every texel.
std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    RequireReadable();
    const std::vector<std::uint8_t> bytes = TopDownBytes();
    return ImageCodec::EncodePng(bytes.data(), Width(), Height());
}

// JPEG of every texel (alpha dropped).
std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    RequireReadable();
    const std::vector<std::uint8_t> bytes = TopDownBytes();
    return ImageCodec::EncodeJpeg(bytes.data(), Width(), Height(), quality);
}

}  // namespace engine
