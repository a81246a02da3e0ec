// CPU textures: pixel access, sampling, PNG and JPEG files, damaged files.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "GraphicsTestSupport.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/platform/Crc32.h"
#include "runtime/Errors.h"

using namespace engine;
using graphicstest::GraphicsTest;
using graphicstest::Near;

namespace {

// A 3 x 2 texture with a distinct colour in every texel.
std::unique_ptr<Texture2D> Distinct() {
    auto texture = std::make_unique<Texture2D>(3, 2);
    // Red follows x (0, 0.4, 0.8), green follows y (0, 0.8) and alpha falls with x (1, 0.7, 0.4).
    // Swapped axes, flipped rows or a dropped alpha channel therefore change some texel and fail a
    // comparison.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) texture->SetPixel(x, y, Color(x * 0.4f, y * 0.8f, 0.2f, 1.0f - x * 0.3f));
    texture->Apply();
    return texture;
}

}  // namespace

TEST_F(GraphicsTest, PixelsListBottomRowFirstAndRoundTripThroughBytes) {
    auto texture = Distinct();
    const std::vector<Color32> bytes = texture->GetPixels32();
    ASSERT_EQ(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], Color32(0, 0, 51, 255));        // (0, 0)
    // The index is y * width + x, so texel (1, 1) of this 3-wide texture is 1 * 3 + 1 = 4.
    EXPECT_EQ(bytes[4], Color32(102, 204, 51, 179));    // (1, 1): 0.4 -> 102, 0.8 -> 204, 0.7 -> 179
    const std::vector<Color> floats = texture->GetPixels();
    // Index 2 is texel (2, 0), set to red 2 * 0.4 = 0.8. The tolerance of one 8-bit step leaves
    // room for rounding to bytes.
    EXPECT_NEAR(floats[2].r, 0.8f, 1.0f / 255.0f);
    Texture2D copy(3, 2);
    copy.SetPixels32(bytes);
    EXPECT_EQ(copy.GetPixels32(), bytes);
    // Five colours for six texels are rejected with an exception.
    EXPECT_THROW(copy.SetPixels32(std::vector<Color32>(5)), runtime::ArgumentError);
}

TEST_F(GraphicsTest, SamplingFollowsWrapAndFilter) {
    Texture2D texture(2, 1);
    texture.SetPixel(0, 0, Color(0, 0, 0, 1));
    texture.SetPixel(1, 0, Color(1, 1, 1, 1));
    texture.SetFilterMode(FilterMode::Bilinear);
    texture.SetWrapMode(TextureWrapMode::Clamp);
    // With two texels the centres lie at u = 0.25 and u = 0.75, so u = 0.5 weighs black and white
    // equally.
    EXPECT_NEAR(texture.Sample(0.5f, 0.5f).r, 0.5f, 1e-5f);    // half way between the centres
    EXPECT_NEAR(texture.Sample(0.0f, 0.5f).r, 0.0f, 1e-5f);    // clamped at the edge
    EXPECT_NEAR(texture.Sample(1.0f, 0.5f).r, 1.0f, 1e-5f);
    texture.SetWrapMode(TextureWrapMode::Repeat);
    // u = 0 is half a texel left of the first centre. Under Repeat its left neighbour is the white
    // last texel, giving 0.5 where Clamp gave 0.
    EXPECT_NEAR(texture.Sample(0.0f, 0.5f).r, 0.5f, 1e-5f);    // blends with the opposite edge
    texture.SetFilterMode(FilterMode::Point);
    // Point takes the texel containing u: 0.74 * 2 = 1.48, which is texel 1, with no blending, so
    // the comparison can be exact.
    EXPECT_EQ(texture.Sample(0.74f, 0.5f).r, 1.0f);
    EXPECT_EQ(texture.Sample(1.24f, 0.5f).r, 0.0f);            // wrapped to the first texel
    // -0.24 wraps to 0.76, and 0.76 * 2 = 1.52 is texel 1. Truncating toward zero instead of
    // wrapping downward would pick the black texel 0.
    EXPECT_EQ(texture.Sample(-0.24f, 0.5f).r, 1.0f);
}

TEST_F(GraphicsTest, PngRoundTripKeepsEveryPixelAndTheOrientation) {
    auto texture = Distinct();
    const std::vector<std::uint8_t> png = texture->EncodeToPNG();
    ASSERT_TRUE(ImageCodec::LooksLikePng(png.data(), png.size()));
    // The file's first row is the texture's top row.
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(ImageCodec::DecodePng(png.data(), png.size(), image, error)) << error;
    EXPECT_EQ(image.width, 3);
    // Byte 1 is the green of the first decoded pixel. The top row is y = 1 with green 0.8 * 255 =
    // 204; without the row flip it would be 0.
    EXPECT_EQ(image.rgba[1], 204);  // green of (0, 1)
    // Starting at 1 x 1 shows that LoadImage takes its size from the file.
    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Height(), 2);
    // PNG is lossless, so the bytes must match exactly, alpha included.
    EXPECT_EQ(loaded.GetPixels32(), texture->GetPixels32());
}

TEST_F(GraphicsTest, JpegRoundTripIsCloseAndOpaque) {
    Texture2D texture(16, 16);
    // A flat colour keeps JPEG loss small. The alpha of 90 is there to be lost, since the format
    // stores none and loading must give 255.
    std::vector<Color32> pixels(256, Color32(200, 120, 40, 90));
    texture.SetPixels32(pixels);
    const std::vector<std::uint8_t> jpg = texture.EncodeToJPG(100);
    ASSERT_TRUE(ImageCodec::LooksLikeJpeg(jpg.data(), jpg.size()));
    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(jpg)) << loaded.LastError();
    // Pixel 100 is (4, 6), as 6 * 16 + 4 = 100. The 3 is the tolerance for lossy coding.
    EXPECT_TRUE(Near(loaded.GetPixels32()[100], Color32(200, 120, 40, 255), 3));
}

TEST_F(GraphicsTest, DamagedImagesFailCleanlyAndLeaveTheTextureAlone) {
    auto texture = Distinct();
    const std::vector<Color32> before = texture->GetPixels32();
    std::vector<std::uint8_t> png = texture->EncodeToPNG();
    std::vector<std::uint8_t> jpg = texture->EncodeToJPG(90);
    std::vector<std::uint8_t> corruptPng = png;
    // The signature (8 bytes) and the IHDR chunk (25 bytes) end at offset 33, so damage from 40 on
    // leaves the header readable and hits what follows.
    for (std::size_t i = 40; i < corruptPng.size(); ++i) corruptPng[i] ^= 0x5A;
    // The closing IEND chunk takes 12 bytes, so cutting 20 from the end also removes the checksum
    // and last data bytes of the chunk before it.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        std::vector<std::uint8_t>(png.begin(), png.begin() + 30),   // truncated inside the header
        std::vector<std::uint8_t>(png.begin(), png.end() - 20),     // truncated data
        corruptPng,
        std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 12),   // truncated JPEG header
    };
    // The same texture goes through every case, so a failed load that altered it would show in the
    // comparison with `before`.
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(texture->LoadImage(bad[i])) << "case " << i;
        EXPECT_FALSE(texture->LastError().empty()) << "case " << i;
        EXPECT_EQ(texture->Width(), 3) << "case " << i;
        EXPECT_EQ(texture->GetPixels32(), before) << "case " << i;
    }
}

namespace {

// A PNG of `texture` whose header claims width x height (the header's checksum made to match).
std::vector<std::uint8_t> PngClaiming(const Texture2D& texture, std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = texture.EncodeToPNG();
    auto put = [&png](std::size_t at, std::uint32_t value) {
        // PNG integers are big-endian: 16384 is written as 00 00 40 00.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    put(16, width);  // IHDR data starts after the signature, the chunk length and its type
    put(20, height);
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12, and is stored right
    // after them at 12 + 17 = 29. It must be computed after both sizes are written, or the header
    // would be refused for its checksum instead of its size.
    put(29, Crc32(std::string_view(reinterpret_cast<const char*>(png.data()) + 12, 17)));
    return png;
}

// A JPEG of `texture` whose frame header claims width x height.
std::vector<std::uint8_t> JpegClaiming(const Texture2D& texture, std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> jpg = texture.EncodeToJPG(90);
    // The scan starts after the two-byte start marker, and the bound keeps the writes up to i + 8
    // inside the buffer.
    for (std::size_t i = 2; i + 9 < jpg.size(); ++i) {
        if (jpg[i] != 0xFF || jpg[i + 1] != 0xC0) continue;
        // After the marker FF C0 come two length bytes and one precision byte, then the height
        // before the width, both big-endian: 16000 is 3E 80.
        jpg[i + 5] = static_cast<std::uint8_t>(height >> 8);
        jpg[i + 6] = static_cast<std::uint8_t>(height);
        jpg[i + 7] = static_cast<std::uint8_t>(width >> 8);
        jpg[i + 8] = static_cast<std::uint8_t>(width);
        return jpg;
    }
    // This records a failure without stopping the test, and the caller gets the bytes unchanged.
    ADD_FAILURE() << "the encoder wrote no baseline frame header";
    return jpg;
}

// The process's peak resident memory in megabytes.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    // The kernel gives VmHWM in kB. Six characters skip the label, strtod passes the blanks and
    // stops at the unit, and 1024 turns the value into megabytes.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

}  // namespace

// An oversized image is refused from its header: the error says why, no pixel memory was set
// aside for it (16384 x 16384 would be 1 GB), and the texture keeps its pixels.
TEST_F(GraphicsTest, OversizedImagesAreRefusedFromTheHeaderBeforeAnyPixelIsAllocated) {
    auto texture = Distinct();
    const std::vector<Color32> before = texture->GetPixels32();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // Text that LastError must contain, telling which limit refused the image.
        const char* reason;
    };
    // The sizes separate the two limits: 9000 x 8 is just 72,000 pixels but has too long a side,
    // while 6000 x 6000 has acceptable sides but 36 million pixels.
    const std::vector<Case> cases = {
        {"PNG 16384 x 16384", PngClaiming(*texture, 16384, 16384), "16384x16384"},
        {"PNG 9000 x 8", PngClaiming(*texture, 9000, 8), "a side"},
        {"PNG 6000 x 6000", PngClaiming(*texture, 6000, 6000), "pixels)"},
        {"PNG 100000 x 1", PngClaiming(*texture, 100000, 1), "a side"},
        {"JPEG 16000 x 16000", JpegClaiming(*texture, 16000, 16000), "16000x16000"},
        {"JPEG 5000 x 5000", JpegClaiming(*texture, 5000, 5000), "pixels)"},
    };
    // The peak does not fall when memory is freed, so even a buffer released before LoadImage
    // returns can raise it. It is read after the cases are built, to leave their encoding out.
    const double peakBefore = PeakResidentMegabytes();
    for (const Case& c : cases) {
        EXPECT_FALSE(texture->LoadImage(c.bytes)) << c.what;
        EXPECT_NE(texture->LastError().find("not supported"), std::string::npos) << c.what << ": " << texture->LastError();
        EXPECT_NE(texture->LastError().find(c.reason), std::string::npos) << c.what << ": " << texture->LastError();
        EXPECT_EQ(texture->Width(), 3) << c.what;
        EXPECT_EQ(texture->GetPixels32(), before) << c.what;
    }
    // RGBA pixels for 5000 x 5000 alone would take 100 MB, far above the 32 allowed here.
    EXPECT_LT(PeakResidentMegabytes() - peakBefore, 32.0) << "pixel memory was allocated for a refused image";

    // A size at the limits passes the header check (what the short data then gives is libpng's).
    Texture2D wide(1, 1);
    // The return value is ignored because the data still holds 3 x 2 pixels; what matters is that
    // the error, if there is one, is not about size.
    wide.LoadImage(PngClaiming(*texture, 8192, 2));
    EXPECT_EQ(wide.LastError().find("not supported"), std::string::npos) << wide.LastError();
}

TEST_F(GraphicsTest, LoadFromFileNamesTheFileInItsErrors) {
    // LoadFromFile reports failure by throwing, where LoadImage returns false and fills LastError.
    EXPECT_THROW(Texture2D::LoadFromFile("/nonexistent/dir/x.png"), runtime::IOError);
    const std::string path = std::string(SNOWPAINT_BINARY_DIR) + "/graphics_test_bad.png";
    {
        std::ofstream file(path, std::ios::binary);
        // A valid PNG signature followed by text that forms no chunk: the file opens but cannot be
        // decoded. The inner scope closes it before it is read back.
        file << "\x89PNG\r\n\x1a\nbroken";
    }
    try {
        Texture2D::LoadFromFile(path);
        FAIL() << "a damaged file loaded";
    } catch (const runtime::IOError& error) {
        EXPECT_NE(std::string(error.what()).find("graphics_test_bad.png"), std::string::npos);
    }
    auto good = Distinct();
    const std::vector<std::uint8_t> png = good->EncodeToPNG();
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    Texture2D* loaded = Texture2D::LoadFromFile(path);
    // The name is the file name without its directory and extension.
    EXPECT_EQ(loaded->Name(), "graphics_test_bad");
    EXPECT_EQ(loaded->GetPixels32(), good->GetPixels32());
    std::remove(path.c_str());
}

TEST_F(GraphicsTest, UnreadableTextureRefusesReads) {
    Texture2D texture(2, 2);
    // The second argument gives up read access; the plain Apply() in Distinct keeps it.
    texture.Apply(false, true);
    EXPECT_THROW(texture.GetPixels(), runtime::InvalidOperationError);
}
